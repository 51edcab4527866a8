#pragma once
// Whole-file helpers for text sources: first lines, head and tail, preview
// text, size text and modification time.
#include <cstdint>
#include <string>
#include <vector>

class TRawInput;

std::string ReadFirstLine(const std::string& fileName);
// Trailing blanks removed from each line.
std::vector<std::string> ReadFirstLines(const std::string& fileName, int count, const std::string& encodingName);
// Every line followed by CR LF.
std::string ReadHeadText(const std::string& fileName, int count);
std::string ReadTailText(const std::string& fileName, int count);
std::string ReadTailText(const TRawInput& input, int count);
std::string ReadAllText(const std::string& fileName);
std::string GetFileSizeText(const std::string& fileName);
std::string GetPreviewText(const std::string& fileName, std::int64_t lineCount);
// The same on a file already open, read from its start.
std::string GetPreviewText(TRawInput& input, std::int64_t lineCount);
// Local modification time as days since 1899-12-30; 0 when unreadable.
double GetFileModifyTime(const std::string& fileName);
