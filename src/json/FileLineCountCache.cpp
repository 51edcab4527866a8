/*
 * Counts a file's lines once per stamp. LineCount builds the stamp, looks it up in a process-wide
 * map keyed by path, and counts only on a miss before storing the count with that stamp. One mutex
 * guards the map, and it is held only inside Find and Remember. Two threads may therefore both
 * count the same new file, and the later Remember wins.
 */
#include "json/FileLineCountCache.h"

#include <sys/stat.h>

#include <mutex>
#include <unordered_map>

#include "json/TxtFileLineCounter.h"

std::string FileStampText(const std::string& fileName) {
  struct stat st {};
  if (::stat(fileName.c_str(), &st) != 0) return {};
  // Size, seconds and nanoseconds are joined: size 1200 and a time of 50 s 7 ns give "1200:50.7".
  return std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
         std::to_string(st.st_mtim.tv_nsec);
}

namespace {
struct TLineCountEntry {
  std::int64_t Count;
  std::string Stamp;
};
std::mutex gLineCountLock;
std::unordered_map<std::string, TLineCountEntry> gCounts;
}  // namespace

std::int64_t TFileLineCountCache::LineCount(const std::string& fileName, const TWorkControl* work) {
  const std::string stamp = FileStampText(fileName);
  std::int64_t n = 0;
  if (Find(fileName, stamp, n)) return n;
  n = CountLines(fileName, work);
  Remember(fileName, stamp, n);
  return n;
}

bool TFileLineCountCache::Find(const std::string& fileName, const std::string& stamp, std::int64_t& count) {
  std::lock_guard<std::mutex> g(gLineCountLock);
  auto it = gCounts.find(fileName);
  if (it == gCounts.end() || it->second.Stamp != stamp) return false;
  count = it->second.Count;
  return true;
}

void TFileLineCountCache::Remember(const std::string& fileName, const std::string& stamp, std::int64_t count) {
  std::lock_guard<std::mutex> g(gLineCountLock);
  gCounts[fileName] = TLineCountEntry{count, stamp};
}
