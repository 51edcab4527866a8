/*
 * POSIX helpers for file tests, "/"-separated path strings, and whole-file reads and writes. The
 * tests return false or -1 rather than raising; only ReadFileToString and WriteStringToFile raise
 * EInOutError. The path functions work on the string alone and never touch the disk.
 */
#include "infra/FileUtil.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "infra/Exception.h"
#include "infra/FileHandle.h"

bool FileExists(const std::string& path) {
  struct stat st {};
  // stat follows symbolic links, so a link to a regular file counts as a file.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::int64_t GetFileSize(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

std::time_t FileAge(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return -1;
  return st.st_mtime;
}

bool DeleteFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

std::string JoinPath(std::string_view dir, std::string_view name) {
  // An empty dir returns name unchanged. Otherwise exactly one "/" joins them, as leading slashes
  // of name are dropped: ("/a", "/b") and ("/a/", "b") both give "/a/b".
  if (dir.empty()) return std::string(name);
  std::string out = IncludeTrailingPathDelimiter(dir);
  while (!name.empty() && name.front() == '/') name.remove_prefix(1);
  out += name;
  return out;
}

std::string ExtractFileName(std::string_view path) {
  const auto pos = path.rfind('/');
  return std::string(pos == std::string_view::npos ? path : path.substr(pos + 1));
}

std::string ExtractFileExt(std::string_view path) {
  const auto dot = path.rfind('.');
  const auto slash = path.rfind('/');
  // A dot before the last "/" belongs to a folder: "dir.x/file" has no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return std::string(path.substr(dot));
}

std::string ExtractFilePath(std::string_view path) {
  const auto pos = path.rfind('/');
  return pos == std::string_view::npos ? std::string() : std::string(path.substr(0, pos + 1));
}

std::string ExtractFileDir(std::string_view path) {
  const auto pos = path.rfind('/');
  if (pos == std::string_view::npos) return {};
  // The root is kept: "/f" gives "/", and "a/b" gives "a".
  return std::string(path.substr(0, pos == 0 ? 1 : pos));
}

std::string ChangeFileExt(std::string_view path, std::string_view ext) {
  const auto dot = path.rfind('.');
  const auto slash = path.rfind('/');
  std::string out(path);
  // Only a dot in the last path part is replaced: "a.txt" with ".csv" gives "a.csv", and "a" gives
  // "a.csv".
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) out.resize(dot);
  out += ext;
  return out;
}

std::string IncludeTrailingPathDelimiter(std::string_view path) {
  std::string out(path);
  if (out.empty() || out.back() != '/') out += '/';
  return out;
}

std::string ExcludeTrailingPathDelimiter(std::string_view path) {
  // A lone "/" is kept, so the root never becomes "".
  std::string out(path);
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

std::string ReadFileToString(const std::string& path) {
  TFileHandle file(path);
  std::string data;
  char buf[65536];
  std::size_t n;
  while ((n = file.Read(buf, sizeof buf)) > 0) {
    data.append(buf, n);
    // Read returns fewer bytes only at the end of the file, so a short block ends the loop without
    // another read.
    if (n < sizeof buf) break;
  }
  return data;
}

void WriteStringToFile(const std::string& path, std::string_view data) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw EInOutError("Cannot create file \"" + path + "\": " + std::strerror(errno));
  const bool written = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  // fclose runs even when fwrite fell short; a failure of either raises the same error.
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) throw EInOutError("Cannot write file \"" + path + "\"");
}
