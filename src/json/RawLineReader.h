#pragma once
// The first lines of a file already opened as a TRawInput, decoded as
// TBlockTextReader decodes them, for looks at a file that share one open:
// blocks grow from 64 KiB, an over-long line hands out its head and ends
// the reading unless PassLongLine goes over it.
#include <cstdint>
#include <string>
#include <string_view>

class TRawInput;

class TRawLineReader {
 public:
  static constexpr std::size_t kLongLineHead = 1024;
  // The longest line a look holds: the record limit, at most 16 MiB.
  static std::size_t LookLimit();

  // bom: the file's mark; it selects the decoder when encoding is empty or
  // "Auto Detect". Starts at the input's first byte.
  TRawLineReader(TRawInput& input, std::string_view bom, std::string_view encoding = {});
  TRawLineReader(const TRawLineReader&) = delete;
  TRawLineReader& operator=(const TRawLineReader&) = delete;

  // Bytes of decoded text a line may have (LookLimit unless set); 0 for no limit.
  void SetLineLimit(std::size_t limit) { FLineLimit = limit; }
  std::size_t LineLimit() const { return FLineLimit; }
  bool HasMoreLines() const { return !FEnded && (FTextPos < FText.size() || MoreRaw()); }
  void ReadLine();
  // Valid until the next ReadLine.
  std::string_view CurrentLine() const { return FLine; }
  bool LineTooLong() const { return FLineTooLong; }
  // Goes over the rest of an over-long line, so that the next can be read.
  void PassLongLine();

 private:
  enum TDecoder { dcAnsi, dcUtf8, dcUtf16LE, dcUtf16BE };
  bool MoreRaw() const { return !FInputEnd || !FCarry.empty(); }
  bool LoadBlock();
  std::size_t CutBlock(const char* raw, std::size_t n) const;
  void KeepLongHead(std::string_view line);

  TRawInput& FInput;
  TDecoder FDecoder = dcAnsi;
  std::size_t FLineLimit = 0;
  std::size_t FBlock = 0;
  std::string FRaw;
  std::string FCarry;
  std::string FText;
  std::size_t FTextPos = 0;
  std::string FLongHead;
  std::string_view FLine;
  bool FInputEnd = false;
  bool FFirstBlock = true;
  bool FLineTooLong = false;
  bool FEnded = false;
};
