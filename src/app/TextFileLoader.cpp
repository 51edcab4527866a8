#include "app/TextFileLoader.h"

#include "infra/CodePage.h"
#include "infra/FileUtil.h"

std::string LoadTextFile(const std::string& path) {
  std::string bytes = ReadFileToString(path);
  auto startsWith = [&](std::string_view mark) { return bytes.compare(0, mark.size(), mark) == 0; };
  if (startsWith("\xEF\xBB\xBF")) return bytes.substr(3);
  if (startsWith("\xFF\xFE"))
    return ConvertEncoding(std::string_view(bytes).substr(2), "UTF-16LE", "UTF-8");
  if (startsWith("\xFE\xFF"))
    return ConvertEncoding(std::string_view(bytes).substr(2), "UTF-16BE", "UTF-8");
  return AnsiToUtf8(bytes);
}

std::vector<std::string> LoadTextLines(const std::string& path) {
  const std::string text = LoadTextFile(path);
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    size_t stop = end;
    if (stop > start && text[stop - 1] == '\r') --stop;
    lines.emplace_back(text, start, stop - start);
    start = end + 1;
  }
  return lines;
}
