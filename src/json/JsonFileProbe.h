#pragma once
// A look at a JSON file through one open of it: its encoding, its layout
// and, for the source page, its line count and preview text. Layouts are
// kept per file while its size and time stay the same.
#include <cstdint>
#include <memory>
#include <string>

class TRawInput;
struct TWorkControl;

struct TJsonFileLayout {
  std::string Stamp;      // FileStampText when looked at
  std::int64_t Size = 0;  // bytes on disk
  bool Compressed = false;
  std::string EncodingName;  // as GetFileEncodingName tells it
  bool FirstLineIsArray = false;
  bool OneObjectPerLine = false;  // an empty file too: lines with no record
  bool MultipleLineObjects = false;
  // Only when the preview is asked for; -1 otherwise.
  std::int64_t LineCount = -1;
  std::string PreviewText;

  // The records form an array: one document array, object lines, or
  // objects over several lines.
  bool IsArray() const { return Size > 0 && (FirstLineIsArray || OneObjectPerLine || MultipleLineObjects); }
  bool IsWholeDocument() const { return !OneObjectPerLine && !MultipleLineObjects; }
};

class TJsonFileProbe {
 public:
  // Opens the file; raises EInOutError naming it when it cannot.
  explicit TJsonFileProbe(const std::string& fileName);
  ~TJsonFileProbe();
  TJsonFileProbe(const TJsonFileProbe&) = delete;
  TJsonFileProbe& operator=(const TJsonFileProbe&) = delete;

  // Each judged on the head of the file, as TJsonFormatDetector describes.
  bool FirstLineIsArray();
  bool OneObjectPerLine();
  bool MultipleLineObjects();
  bool OneDocument();
  // Every fact but the line count and preview.
  TJsonFileLayout Look();

  // The file's layout, kept while the file is unchanged.
  static TJsonFileLayout Layout(const std::string& fileName);
  // The layout, the line count (kept as TFileLineCountCache keeps it; work
  // hears of the counting and may cancel) and the preview text.
  static TJsonFileLayout LayoutWithPreview(const std::string& fileName, const TWorkControl* work);
  static void Forget();

 private:
  std::string Head(std::size_t n);
  // The head judged by bytes; empty for UTF-16, whose lines the bytes do not show.
  std::string ByteHead();
  std::int64_t LineEnd(std::int64_t at) const;
  bool MoreText(std::int64_t at) const;

  std::unique_ptr<TRawInput> FInput;
  std::string FBom;
  std::string FEncoding;
};
