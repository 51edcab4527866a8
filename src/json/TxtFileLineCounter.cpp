#include "json/TxtFileLineCounter.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <memory>

#include "json/CharsetUtil.h"
#include "json/CompressedInput.h"

namespace {

// Line feeds sixteen bytes at a time where SSE2 is there (every x86-64):
// each match subtracts one from its byte lane, and the lanes are summed
// before any of them can wrap.
std::int64_t CountLineFeeds(const char* p, std::size_t n) {
  std::int64_t count = 0;
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i feed = _mm_set1_epi8('\n');
  const __m128i zero = _mm_setzero_si128();
  while (i + 16 <= n) {
    __m128i lanes = zero;
    const std::size_t stop = std::min(n - 15, i + 255 * 16);
    for (; i < stop; i += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(bytes, feed));
    }
    const __m128i sums = _mm_sad_epu8(lanes, zero);
    count += _mm_cvtsi128_si64(sums) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums));
  }
#endif
  for (; i < n; ++i) count += p[i] == '\n';
  return count;
}

}  // namespace

std::int64_t TTxtFileLineCounter::CountLines(const std::string& fileName, const TWorkControl* work) {
  TRawInput input(fileName);
  char head[4] = {0, 0, 0, 0};
  const std::size_t got = input.Read(head, sizeof head);
  return CountLines(input, FileEncodingNameOfHead(std::string_view(head, got)), work);
}

std::int64_t TTxtFileLineCounter::CountLines(TRawInput& input, std::string_view encodingName,
                                             const TWorkControl* work) {
  const bool le = encodingName == kEncodingUnicode;
  const bool be = encodingName == kEncodingUnicodeBE;
  // Compressed files are counted on their original bytes.
  input.Rewind();
  const std::int64_t size = work ? input.FileSize() : -1;
  // Read through a 1 MiB buffer: a fresh 64 MiB one costs more in page
  // faults than the counting; the last line is still judged per 64 MiB chunk.
  constexpr std::size_t bufSize = 1u << 20;
  static_assert(kChunkSize % bufSize == 0);
  std::unique_ptr<char[]> buf(new char[bufSize]);
  std::int64_t count = 0;
  std::int64_t offset = 0;
  unsigned char last[2] = {0, 0};
  std::size_t lastChunkSize = 0;
  bool any = false;
  for (;;) {
    const std::size_t got = input.Read(buf.get(), bufSize);
    if (got == 0) break;
    const auto* u = reinterpret_cast<const unsigned char*>(buf.get());
    if (le || be) {
      // Chunks are even-sized, so offsets within a chunk keep their parity.
      for (std::size_t i = 0; i + 1 < got; i += 2)
        if (le ? (u[i] == 0x0A && u[i + 1] == 0) : (u[i] == 0 && u[i + 1] == 0x0A)) ++count;
    } else {
      count += CountLineFeeds(buf.get(), got);
    }
    last[0] = got >= 2 ? u[got - 2] : last[1];
    last[1] = u[got - 1];
    offset += static_cast<std::int64_t>(got);
    lastChunkSize = static_cast<std::size_t>(offset % static_cast<std::int64_t>(kChunkSize));
    if (lastChunkSize == 0) lastChunkSize = kChunkSize;
    any = true;
    if (work) work->Step(input.FileBytesRead(), size);
    if (got < bufSize) break;
  }
  if (!any) return 0;
  bool terminated;
  if (le)
    terminated = offset >= 2 && last[0] == 0x0A && last[1] == 0;
  else if (be)
    terminated = offset >= 2 && last[0] == 0 && last[1] == 0x0A;
  else
    terminated = last[1] == 0x0A || (last[1] == 0 && (lastChunkSize == 1 || last[0] == 0x0A));
  return count + (terminated ? 0 : 1);
}

std::int64_t CountLines(const std::string& fileName, const TWorkControl* work) {
  return TTxtFileLineCounter::CountLines(fileName, work);
}
