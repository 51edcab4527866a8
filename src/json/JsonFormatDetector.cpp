/*
 * Answers layout questions about a JSON file, each through a fresh TJsonFileProbe that opens the
 * file again, and picks the object reader from the file's kept layout.
 */
#include "json/JsonFormatDetector.h"

#include "infra/Exception.h"
#include "json/JsonFileProbe.h"
#include "json/MultipleLineJsonObjectReader.h"
#include "json/OneLineJsonObjectReader.h"
#include "json/WholeJsonObjectReader.h"

namespace {
bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool EndsWith(std::string_view s, std::string_view p) {
  return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}
}  // namespace

bool TJsonFormatDetector::IsCommentLine(std::string_view text) {
  return StartsWith(text, "#") || StartsWith(text, "//") || (StartsWith(text, "/*") && EndsWith(text, "*/"));
}

bool TJsonFormatDetector::IsOneObjectPerLine(const std::string& fileName) {
  return TJsonFileProbe(fileName).OneObjectPerLine();
}

bool TJsonFormatDetector::IsMultipleLineObjects(const std::string& fileName) {
  return TJsonFileProbe(fileName).MultipleLineObjects();
}

bool TJsonFormatDetector::IsOneDocument(const std::string& fileName) {
  // Only here is an unopenable file a plain no; the other questions let the EInOutError from the
  // probe's constructor through.
  try {
    return TJsonFileProbe(fileName).OneDocument();
  } catch (const EInOutError&) {
    return false;
  }
}

bool TJsonFormatDetector::FirstLineIsArray(const std::string& fileName) {
  return TJsonFileProbe(fileName).FirstLineIsArray();
}

std::unique_ptr<TJsonObjectReader> TJsonFormatDetector::CreateReader(const std::string& fileName,
                                                                     const TWorkControl* work) {
  const TJsonFileLayout layout = TJsonFileProbe::Layout(fileName);
  // Object lines are tried first, so an empty file, which the layout marks as object lines, gets
  // the line reader.
  if (layout.OneObjectPerLine) return std::make_unique<TOneLineJsonObjectReader>(fileName);
  if (layout.MultipleLineObjects) return std::make_unique<TMultipleLineJsonObjectReader>(fileName);
  return std::make_unique<TWholeJsonObjectReader>(fileName, work);
}
