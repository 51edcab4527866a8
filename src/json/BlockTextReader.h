#pragma once
// Reads a text file line by line in blocks of 4 MiB, decoding each block to
// UTF-8 from the file's encoding. Lines end at CR LF, CR or LF; a line that
// straddles a block boundary is handed out whole. A gzip or zstd file is
// read as its original text, streamed. A line longer than the line limit
// is not kept: only its head is handed out (LineTooLong), so one endless
// line costs no more memory than the limit.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "infra/FileHandle.h"

class TRawInput;

class TBlockTextReader {
 public:
  static constexpr std::size_t kBlockSize = 4u << 20;

  TBlockTextReader();
  ~TBlockTextReader();
  TBlockTextReader(const TBlockTextReader&) = delete;
  TBlockTextReader& operator=(const TBlockTextReader&) = delete;

  // Throws EInOutError when the file cannot be opened.
  void Open(const std::string& fileName);
  // A look at the head of an input opened elsewhere (kept open by its owner,
  // read from its first byte): bom selects the decoder unless encoding names
  // one; lines up to LookLimit, and the reading ends at an over-long line
  // unless PassLongLine goes over it.
  void OpenLook(TRawInput& input, std::string_view bom, std::string_view encoding = {});
  // The longest line a look holds: the record limit, at most 16 MiB.
  static std::size_t LookLimit();
  // Empty or "Auto Detect": from the byte-order mark, "Ansi" without one.
  void SetEncoding(std::string_view name);
  void Seek(std::int64_t offset);
  void Reset();
  bool HasMoreLines() const;
  void ReadLine();
  // Valid until the next ReadLine.
  std::string_view CurrentLine() const { return FLine; }
  // Gives out part (a piece of CurrentLine) as a string of its own; a
  // long line hands over the reader's buffer instead of being copied.
  // CurrentLine then shows out.
  void TakeLine(std::string& out, std::string_view part);
  // The current line is longer than the line limit; CurrentLine is then
  // its first kLongLineHead bytes (cut at a character boundary).
  bool LineTooLong() const { return FLineTooLong; }
  // Whether the over-long line holds anything above a blank.
  bool LongLineHasContent() const { return FLongLineContent; }
  static constexpr std::size_t kLongLineHead = 1024;
  // Bytes of decoded text a line may have; 0 for no limit. Defaults to
  // config.ini [Import] MaxRecordBytes.
  void SetLineLimit(std::int64_t limit) { FLineLimit = limit > 0 ? static_cast<std::size_t>(limit) : 0; }
  std::int64_t LineLimit() const { return static_cast<std::int64_t>(FLineLimit); }
  // Off: reading ends at an over-long line instead of passing over the
  // rest of it (a look at the first lines needs nothing beyond it).
  void SetSkipLongLines(bool skip) { FSkipLongLines = skip; }
  // With skipping off: passes over the rest of the over-long line after
  // all, so that the lines after it can be read.
  void PassLongLine();
  std::int64_t LinesRead() const { return FLinesRead; }
  void Close();

  const std::string& FileName() const { return FFileName; }
  const std::string& EncodingName() const { return FEncoding; }
  const std::string& Bom() const { return FBom; }
  std::int64_t FileSize() const { return FFileSize; }
  // Smaller blocks let tests cross boundaries cheaply.
  void SetBlockSize(std::size_t size) { FBlockSize = size < 16 ? 16 : size; }

 private:
  enum TDecoder { dcAnsi, dcUtf8, dcUtf16LE, dcUtf16BE };
  bool LoadBlock();
  bool LoadStreamBlock();
  void GrowBlock();
  bool MoreRaw() const;
  std::size_t CutBlock(const char* raw, std::size_t n) const;
  void TakeLongLine();
  void SkipLongRest();
  void KeepLongHead(std::string_view line);

  std::string FFileName;
  std::unique_ptr<TFileHandle> FFile;
  std::int64_t FFileSize = 0;
  std::int64_t FStart = 0;
  std::int64_t FPos = 0;
  std::size_t FBlockSize = kBlockSize;
  std::string FRaw;
  std::string FText;
  std::size_t FTextPos = 0;
  bool FFirstBlock = true;
  std::string_view FLine;
  std::int64_t FLinesRead = 0;
  std::size_t FLineLimit = 0;
  bool FSkipLongLines = true;
  bool FLineTooLong = false;
  bool FLongLineContent = false;
  bool FEnded = false;
  std::string FLongHead;
  std::string FEncoding;
  std::string FBom;
  TDecoder FDecoder = dcAnsi;
  // Set for a compressed file or a look's input; FPos then counts original
  // bytes and the bytes after the last cut wait in FCarry.
  TRawInput* FStream = nullptr;
  std::unique_ptr<TRawInput> FOwnedStream;
  std::string FCarry;
  bool FStreamEnd = false;
  // Blocks start small after each reset and double up to the block size: a
  // reader that only looks at the first records (a sample, the layout) then
  // reads and checks little (and inflates little, from a stream).
  std::size_t FBlockNow = 0;
};
