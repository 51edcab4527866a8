/*
 * Reads a text file either as lines, split on LF with the CR of a CRLF dropped, or whole as a
 * script that DecodeDocumentText makes from the file's raw bytes.
 */
#include "app/TextFileLoader.h"

#include "infra/FileUtil.h"
#include "json/CharsetUtil.h"
#include "json/TextFileUtil.h"

std::vector<std::string> LoadTextLines(const std::string& path) {
  const std::string text = ReadAllText(path);
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    size_t stop = end;
    // Only a CR right before the LF is cut; a lone CR elsewhere stays part of the line.
    if (stop > start && text[stop - 1] == '\r') --stop;
    lines.emplace_back(text, start, stop - start);
    start = end + 1;
  }
  return lines;
}

std::string LoadScriptText(const std::string& path) { return DecodeDocumentText(ReadFileToString(path)); }
