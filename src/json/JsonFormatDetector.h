#pragma once
// Recognises the layout of a JSON file from its first lines and creates the
// matching object reader. Each question opens the file on its own; a look
// that needs several answers asks one TJsonFileProbe.
#include <memory>
#include <string>
#include <string_view>

#include "json/JsonObjectReader.h"

class TJsonFormatDetector {
 public:
  static bool IsCommentLine(std::string_view text);
  // Judged on the first ten significant lines; blank and comment lines are
  // skipped.
  static bool IsOneObjectPerLine(const std::string& fileName);
  static bool IsMultipleLineObjects(const std::string& fileName);
  // The text is one JSON value and nothing follows it (judged on the head
  // of a large file).
  static bool IsOneDocument(const std::string& fileName);
  static bool FirstLineIsArray(const std::string& fileName);
  // A whole document is read and parsed here, reporting to work.
  static std::unique_ptr<TJsonObjectReader> CreateReader(const std::string& fileName,
                                                         const TWorkControl* work = nullptr);
};
