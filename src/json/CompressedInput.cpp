/*
 * Streams a file's original bytes, inflating gzip or Zstandard as it goes when the first bytes
 * call for it, and reads a plain file as it is. TRawInput pulls the file in kInputChunk-sized
 * buffers kept in TState, feeds them to zlib or zstd, and fills the caller's buffer. Rewind
 * rebuilds that state and has to run before the first Read, which the constructor does. Each free
 * function wraps one TRawInput: a short head, a bounded size test, the whole content, or a parse
 * of it as a JSON document.
 */
#include "json/CompressedInput.h"

#include <zlib.h>
#include <zstd.h>

#include <cstring>

#include "infra/Exception.h"
#include "infra/FileHandle.h"
#include "infra/WorkControl.h"
#include "json/CharsetUtil.h"

namespace {

constexpr std::size_t kInputChunk = 256u << 10;

// Gzip needs two marker bytes and zstd four; a shorter head counts as None.
TCompression KindOfHead(const unsigned char* u, std::size_t n) {
  if (n >= 2 && u[0] == 0x1F && u[1] == 0x8B) return TCompression::Gzip;
  if (n >= 4 && u[0] == 0x28 && u[1] == 0xB5 && u[2] == 0x2F && u[3] == 0xFD) return TCompression::Zstd;
  return TCompression::None;
}

}  // namespace

// Any failure to open or read the file is reported as None rather than thrown.
TCompression DetectCompression(const std::string& fileName) {
  unsigned char head[4] = {0, 0, 0, 0};
  std::size_t got = 0;
  try {
    const TFileHandle file(fileName, std::nothrow);
    got = file.ReadAt(reinterpret_cast<char*>(head), sizeof head, 0);
  } catch (const EInOutError&) {
    return TCompression::None;
  }
  return got > 0 ? KindOfHead(head, got) : TCompression::None;
}

struct TRawInput::TState {
  std::string In;
  std::size_t InPos = 0;
  bool FileEnd = false;
  bool StreamEnd = false;
  z_stream Z{};
  bool ZReady = false;
  ZSTD_DCtx* Zstd = nullptr;
  std::size_t ZstdHint = 0;  // 0 once a frame is complete

  ~TState() {
    if (ZReady) inflateEnd(&Z);
    if (Zstd) ZSTD_freeDCtx(Zstd);
  }
};

TRawInput::TRawInput(const std::string& fileName) : FFileName(fileName) {
  FFile = std::make_unique<TFileHandle>(fileName);
  FFileSize = static_cast<std::int64_t>(FFile->Size());
  // Told from the open file: naming it again would open it again.
  unsigned char head[4] = {0, 0, 0, 0};
  // ReadAt returns fewer than four bytes for a shorter file, and KindOfHead is given only what was
  // read.
  FKind = KindOfHead(head, FFile->ReadAt(reinterpret_cast<char*>(head), sizeof head, 0));
  Rewind();
}

TRawInput::~TRawInput() = default;

void TRawInput::Rewind() {
  FFileRead = 0;
  if (FKind == TCompression::None) {
    FFile->Rewind();
    return;
  }
  // A fresh TState replaces the old one, whose destructor ends the previous zlib or zstd context,
  // so decoding starts over from the file's first byte.
  FState = std::make_unique<TState>();
  // Resizing up and then to zero keeps one chunk's capacity reserved while leaving the buffer
  // empty.
  FState->In.resize(kInputChunk);
  FState->In.resize(0);
  FFile->Rewind();
  if (FKind == TCompression::Gzip) {
    // 15 + 32: a gzip or zlib header, recognised by the library.
    if (inflateInit2(&FState->Z, 15 + 32) != Z_OK) throw EInOutError("Cannot read file \"" + FFileName + "\". zlib");
    FState->ZReady = true;
  } else {
    FState->Zstd = ZSTD_createDCtx();
    if (!FState->Zstd) throw EInOutError("Cannot read file \"" + FFileName + "\". zstd");
  }
}

std::size_t TRawInput::ReadAt(char* buf, std::size_t n, std::int64_t at) const {
  if (FKind != TCompression::None || at < 0) return 0;
  return FFile->ReadAt(buf, n, static_cast<std::uint64_t>(at));
}

std::size_t TRawInput::ReadFile(char* buf, std::size_t n) {
  const std::size_t got = FFile->Read(buf, n);
  FFileRead += static_cast<std::int64_t>(got);
  return got;
}

std::size_t TRawInput::Read(char* buf, std::size_t n) {
  if (FKind == TCompression::None) return ReadFile(buf, n);
  TState& s = *FState;
  std::size_t out = 0;
  while (out < n) {
    // Refill once all buffered input has been used; a zero-byte read marks the end of the file,
    // and the loop then stops with what it has.
    if (s.InPos >= s.In.size()) {
      if (s.FileEnd) break;
      s.In.resize(kInputChunk);
      const std::size_t got = ReadFile(s.In.data(), kInputChunk);
      s.In.resize(got);
      s.InPos = 0;
      if (got == 0) {
        s.FileEnd = true;
        break;
      }
    }
    if (s.StreamEnd) {
      // Another member follows (concatenated .gz files, or zstd frames
      // handled by the library itself); trailing zero padding is ignored.
      while (s.InPos < s.In.size() && s.In[s.InPos] == 0) ++s.InPos;
      // Only padding was left in this buffer: go back and refill before deciding whether another
      // member starts.
      if (s.InPos >= s.In.size()) continue;
      if (FKind == TCompression::Gzip) inflateReset(&s.Z);
      s.StreamEnd = false;
    }
    if (FKind == TCompression::Gzip) {
      s.Z.next_in = reinterpret_cast<Bytef*>(s.In.data() + s.InPos);
      s.Z.avail_in = static_cast<uInt>(s.In.size() - s.InPos);
      s.Z.next_out = reinterpret_cast<Bytef*>(buf + out);
      s.Z.avail_out = static_cast<uInt>(n - out);
      // Z_BUF_ERROR only means no progress was possible with this input and output, so the loop
      // refills or returns instead of failing.
      const int rc = inflate(&s.Z, Z_NO_FLUSH);
      const std::size_t used = (s.In.size() - s.InPos) - s.Z.avail_in;
      s.InPos += used;
      // out comes from the room zlib left free: with n = 100 and avail_out 40 after inflate, out
      // becomes 60.
      out = n - s.Z.avail_out;
      if (rc == Z_STREAM_END) {
        s.StreamEnd = true;
      } else if (rc != Z_OK && rc != Z_BUF_ERROR) {
        throw EInOutError("Cannot read file \"" + FFileName +
                          "\". The gzip data is damaged: " + (s.Z.msg ? s.Z.msg : "error " + std::to_string(rc)));
      }
    } else {
      ZSTD_inBuffer in{s.In.data() + s.InPos, s.In.size() - s.InPos, 0};
      ZSTD_outBuffer o{buf + out, n - out, 0};
      const std::size_t rc = ZSTD_decompressStream(s.Zstd, &o, &in);
      if (ZSTD_isError(rc))
        throw EInOutError("Cannot read file \"" + FFileName + "\". The zstd data is damaged: " + ZSTD_getErrorName(rc));
      s.InPos += in.pos;
      out += o.pos;
      // zstd returns 0 once a frame is fully decoded and flushed, otherwise a nonzero hint; the
      // last value decides truncation below.
      s.ZstdHint = rc;
    }
  }
  if (out == 0 && s.FileEnd) {
    // Truncation is judged only when nothing more came out and the file is used up: gzip stopped
    // inside a member it had started, or zstd ended inside an unfinished frame.
    const bool cut = FKind == TCompression::Gzip ? !s.StreamEnd && s.Z.total_in > 0 : s.ZstdHint != 0;
    if (cut) throw EInOutError("Cannot read file \"" + FFileName + "\". The compressed data ends too early.");
  }
  return out;
}

std::string ReadOriginalHead(const std::string& fileName, std::size_t n) {
  try {
    TRawInput in(fileName);
    std::string head(n, '\0');
    head.resize(in.Read(head.data(), n));
    return head;
  } catch (const std::exception&) {
    return {};
  }
}

bool OriginalSizeOver(const std::string& fileName, std::int64_t limit) {
  TRawInput in(fileName);
  if (!in.Compressed()) return in.FileSize() > limit;
  std::string buf(1u << 20, '\0');
  std::int64_t total = 0;
  // Reading stops as soon as the count passes limit; with limit 100, the first read of up to 1 MiB
  // already decides.
  while (total <= limit) {
    const std::size_t got = in.Read(buf.data(), buf.size());
    if (got == 0) break;
    total += static_cast<std::int64_t>(got);
  }
  return total > limit;
}

std::string ReadOriginalBytes(const std::string& fileName, const TWorkControl* work) {
  TRawInput in(fileName);
  std::string all;
  std::size_t size =
      in.Compressed() ? static_cast<std::size_t>(in.FileSize()) * 4 + 4096 : static_cast<std::size_t>(in.FileSize());
  // In slices, so that a big document reports and can be cancelled.
  constexpr std::size_t kSlice = 8u << 20;
  for (;;) {
    const std::size_t at = all.size();
    // Keeps at least 4096 free bytes ahead: with 8 MiB read and room for only 100 more, size
    // becomes 16 MiB + 4096.
    if (size < at + 4096) size = at * 2 + 4096;
    all.resize(size);
    const std::size_t got = in.Read(all.data() + at, std::min(kSlice, size - at));
    all.resize(at + got);
    if (got == 0) break;
    // Progress is given as compressed bytes taken against the file size, because the original size
    // is not known in advance.
    if (work) work->Step(in.FileBytesRead(), in.FileSize());
  }
  return all;
}

TdwsJSONDocumentPtr ParseCompressedFile(const std::string& fileName, bool lazyElements, const TWorkControl* work) {
  // Decoded as ParseFile decodes a plain file.
  std::string bytes = DecodeDocumentText(ReadOriginalBytes(fileName, work));
  auto doc = std::make_unique<TdwsJSONDocument>();
  doc->SetLazyElements(lazyElements);
  // A failed parse returns nullptr rather than throwing.
  if (!doc->ParseOwned(std::move(bytes))) return nullptr;
  return doc;
}
