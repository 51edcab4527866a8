#include "json/TxtFileLineCounter.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "json/CharsetUtil.h"
#include "json/CompressedInput.h"

std::int64_t TTxtFileLineCounter::CountLines(const std::string& fileName) {
  const std::string enc = GetFileEncodingName(fileName);
  const bool le = enc == kEncodingUnicode;
  const bool be = enc == kEncodingUnicodeBE;
  std::unique_ptr<TRawInput> stream;
  if (IsCompressedFile(fileName)) {
    try {
      stream = std::make_unique<TRawInput>(fileName);
    } catch (const std::exception&) {
      return 0;
    }
  }
  const int fd = stream ? -1 : ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (!stream && fd < 0) return 0;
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
    std::size_t got = 0;
    if (stream) got = stream->Read(buf.get(), bufSize);
    while (!stream && got < bufSize) {
      const ssize_t r = ::read(fd, buf.get() + got, bufSize - got);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) break;
      got += static_cast<std::size_t>(r);
    }
    if (got == 0) break;
    const auto* u = reinterpret_cast<const unsigned char*>(buf.get());
    if (le || be) {
      // Chunks are even-sized, so offsets within a chunk keep their parity.
      for (std::size_t i = 0; i + 1 < got; i += 2)
        if (le ? (u[i] == 0x0A && u[i + 1] == 0) : (u[i] == 0 && u[i + 1] == 0x0A)) ++count;
    } else {
      count += std::count(buf.get(), buf.get() + got, '\n');
    }
    last[0] = got >= 2 ? u[got - 2] : last[1];
    last[1] = u[got - 1];
    offset += static_cast<std::int64_t>(got);
    lastChunkSize = static_cast<std::size_t>(offset % static_cast<std::int64_t>(kChunkSize));
    if (lastChunkSize == 0) lastChunkSize = kChunkSize;
    any = true;
    if (got < bufSize) break;
  }
  if (fd >= 0) ::close(fd);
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

std::int64_t CountLines(const std::string& fileName) { return TTxtFileLineCounter::CountLines(fileName); }
