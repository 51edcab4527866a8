#pragma once
// Sources compressed with gzip or Zstandard, recognised by their first bytes
// (not their names) and read as a stream of the original bytes, so that a
// large file never has to be expanded in memory or on disk.
#include <cstdint>
#include <memory>
#include <string>

#include "json/dwsJSON.h"

class TFileHandle;

enum class TCompression { None, Gzip, Zstd };

// None for a plain file and for one that cannot be read.
TCompression DetectCompression(const std::string& fileName);
inline bool IsCompressedFile(const std::string& fileName) { return DetectCompression(fileName) != TCompression::None; }

// The bytes of a file as they were before compression; a plain file is read
// as it is. Reading is sequential; Rewind starts over.
class TRawInput {
 public:
  // Throws EInOutError when the file cannot be opened.
  explicit TRawInput(const std::string& fileName);
  ~TRawInput();
  TRawInput(const TRawInput&) = delete;
  TRawInput& operator=(const TRawInput&) = delete;

  // Fills up to n bytes; fewer only at the end. Throws EInOutError naming
  // the file when the compressed data is damaged.
  std::size_t Read(char* buf, std::size_t n);
  void Rewind();
  // The bytes of a plain file at an offset, without moving Read on; 0 for a
  // compressed file, whose offsets mean nothing.
  std::size_t ReadAt(char* buf, std::size_t n, std::int64_t at) const;
  bool Compressed() const { return FKind != TCompression::None; }
  // Bytes taken from the file so far (compressed bytes for a compressed file).
  std::int64_t FileBytesRead() const { return FFileRead; }
  std::int64_t FileSize() const { return FFileSize; }

 private:
  std::size_t ReadFile(char* buf, std::size_t n);
  std::size_t Inflate(char* buf, std::size_t n);

  struct TState;
  std::string FFileName;
  std::unique_ptr<TFileHandle> FFile;
  TCompression FKind = TCompression::None;
  std::int64_t FFileSize = 0;
  std::int64_t FFileRead = 0;
  std::unique_ptr<TState> FState;
};

// The first n original bytes (fewer when the data is shorter); empty when
// the file cannot be read.
std::string ReadOriginalHead(const std::string& fileName, std::size_t n);
// Whether the file's original bytes number more than limit; a compressed
// file is inflated no further than that.
bool OriginalSizeOver(const std::string& fileName, std::int64_t limit);
// Every original byte of the file; work hears of the file bytes taken and
// may cancel.
std::string ReadOriginalBytes(const std::string& fileName, const TWorkControl* work = nullptr);
// A compressed whole document parsed as ParseFile parses a plain one.
TdwsJSONDocumentPtr ParseCompressedFile(const std::string& fileName, bool lazyElements,
                                        const TWorkControl* work = nullptr);
