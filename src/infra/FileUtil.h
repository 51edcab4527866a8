#pragma once
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

bool FileExists(const std::string& path);  // regular file
bool DirectoryExists(const std::string& path);
std::int64_t GetFileSize(const std::string& path);  // -1 when missing
std::time_t FileAge(const std::string& path);       // modification time, -1 when missing
bool DeleteFile(const std::string& path);

std::string JoinPath(std::string_view dir, std::string_view name);       // with one "/"
std::string ExtractFileName(std::string_view path);                      // after the last "/"
std::string ExtractFileExt(std::string_view path);                       // with the dot, "" when none
std::string ExtractFilePath(std::string_view path);                      // up to and with the last "/"
std::string ExtractFileDir(std::string_view path);                       // without the trailing "/"
std::string ChangeFileExt(std::string_view path, std::string_view ext);  // ext with dot
std::string IncludeTrailingPathDelimiter(std::string_view path);
std::string ExcludeTrailingPathDelimiter(std::string_view path);

// Whole file as bytes; throws EInOutError when it cannot be read.
std::string ReadFileToString(const std::string& path);
// Replaces the file; throws EInOutError when it cannot be written.
void WriteStringToFile(const std::string& path, std::string_view data);
