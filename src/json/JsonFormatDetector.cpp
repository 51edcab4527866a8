#include "json/JsonFormatDetector.h"

#include "json/BlockTextReader.h"
#include "json/MultipleLineJsonObjectReader.h"
#include "json/OneLineJsonObjectReader.h"
#include "json/TextFileUtil.h"
#include "json/WholeJsonObjectReader.h"

namespace {
std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}
bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool EndsWith(std::string_view s, std::string_view p) {
  return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}
}  // namespace

bool TJsonFormatDetector::IsCommentLine(std::string_view text) {
  return StartsWith(text, "#") || StartsWith(text, "//") || (StartsWith(text, "/*") && EndsWith(text, "*/"));
}

bool TJsonFormatDetector::IsOneObjectPerLine(const std::string& fileName) {
  TBlockTextReader reader;
  reader.Open(fileName);
  reader.Seek(0);
  int objects = 0;
  while (reader.HasMoreLines() && objects < 5) {
    reader.ReadLine();
    const std::string_view line = TrimJsonText(reader.CurrentLine());
    if (line.empty() || IsCommentLine(line)) continue;
    if (line.front() == '{' && (EndsWith(line, "}") || EndsWith(line, "},")))
      ++objects;
    else
      return false;
  }
  return objects != 1;
}

bool TJsonFormatDetector::IsMultipleLineObjects(const std::string& fileName) {
  TBlockTextReader reader;
  reader.Open(fileName);
  reader.Seek(0);
  int examined = 0;
  bool first = true;
  bool afterClose = false;
  while (reader.HasMoreLines() && examined < 100) {
    reader.ReadLine();
    std::string_view line = TrimRight(reader.CurrentLine());
    if (first) line = TrimJsonText(line);
    if (IsCommentLine(TrimJsonText(line))) continue;
    if (afterClose && TrimJsonText(line).empty()) continue;
    ++examined;
    if (first) {
      if (line != "{") return false;
      first = false;
      continue;
    }
    if (afterClose) {
      if (line == "{") return true;
      afterClose = false;
      continue;
    }
    if (line == "}" || line == "},") afterClose = true;
  }
  return false;
}

bool TJsonFormatDetector::FirstLineIsArray(const std::string& fileName) {
  const std::string_view line = TrimJsonText(ReadFirstLine(fileName));
  return !line.empty() && line.front() == '[';
}

std::unique_ptr<TJsonObjectReader> TJsonFormatDetector::CreateReader(const std::string& fileName) {
  if (IsOneObjectPerLine(fileName)) return std::make_unique<TOneLineJsonObjectReader>(fileName);
  if (IsMultipleLineObjects(fileName)) return std::make_unique<TMultipleLineJsonObjectReader>(fileName);
  return std::make_unique<TWholeJsonObjectReader>(fileName);
}
