/*
 * Formats local-time stamps and appends timestamped lines to log files, converting the UTF-8 text
 * to the system code page before writing.
 */
#include "infra/LogLine.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

#include "infra/CodePage.h"
#include "infra/Exception.h"

std::string LogTimeStamp() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t secs = system_clock::to_time_t(now);
  // Milliseconds come from the epoch count modulo 1000, since time_t holds whole seconds.
  const int millis = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm tm{};
  localtime_r(&secs, &tm);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d:%03d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
  return buf;
}

void WriteLogLine(const std::string& path, std::string_view text) {
  if (path.empty()) return;
  std::string line = "[" + LogTimeStamp() + "] ";
  line += Utf8ToAnsi(text);
  line += "\r\n";
  // One lock for every path, so no two calls write at once, whatever their files.
  static std::mutex lock;
  std::lock_guard<std::mutex> guard(lock);
  // Binary append mode keeps the CRLF as written; the file is opened and closed for each line.
  std::FILE* f = std::fopen(path.c_str(), "ab");
  if (!f) throw EInOutError("I/O error: cannot open \"" + path + "\": " + std::strerror(errno));
  const bool written = std::fwrite(line.data(), 1, line.size(), f) == line.size();
  // The close runs even after a short write, so the handle is released before the throw.
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) throw EInOutError("I/O error: cannot write \"" + path + "\"");
}
