/*
 * Keeps one shared object reader per file name, stamped with FileStampText, behind one recursive
 * lock. GetReader hands back the kept reader while the stamp matches; otherwise it has
 * TJsonFormatDetector make a new one and stores it through Put, which replaces an entry of the
 * same name.
 */
#include "json/JsonNodeCache.h"

#include <mutex>
#include <vector>

#include "json/FileLineCountCache.h"
#include "json/JsonFileProbe.h"
#include "json/JsonFormatDetector.h"

namespace {
struct TEntry {
  std::string FileName;
  std::string Stamp;
  std::shared_ptr<TJsonObjectReader> Reader;
};
std::recursive_mutex gLock;
std::vector<TEntry> gEntries;

TEntry* Find(const std::string& fileName) {
  for (TEntry& e : gEntries)
    if (e.FileName == fileName) return &e;
  return nullptr;
}
}  // namespace

std::shared_ptr<TJsonObjectReader> TJsonNodeCache::GetReader(const std::string& fileName, const TWorkControl* work) {
  const std::string stamp = FileStampText(fileName);
  {
    std::lock_guard<std::recursive_mutex> g(gLock);
    // The lock covers only the lookup: making a reader, which may parse a whole document, runs
    // outside it.
    if (TEntry* e = Find(fileName); e && e->Stamp == stamp) return e->Reader;
  }
  std::shared_ptr<TJsonObjectReader> reader = TJsonFormatDetector::CreateReader(fileName, work);
  Put(fileName, reader);
  return reader;
}

void TJsonNodeCache::Put(const std::string& fileName, std::shared_ptr<TJsonObjectReader> reader) {
  const std::string stamp = FileStampText(fileName);
  std::lock_guard<std::recursive_mutex> g(gLock);
  if (TEntry* e = Find(fileName)) {
    e->Reader = std::move(reader);
    e->Stamp = stamp;
    return;
  }
  // With 21 entries kept, the oldest is dropped before the push, so the list never passes 21.
  if (gEntries.size() > kMaxReaders) gEntries.erase(gEntries.begin());
  gEntries.push_back(TEntry{fileName, stamp, std::move(reader)});
}

std::size_t TJsonNodeCache::Count() {
  std::lock_guard<std::recursive_mutex> g(gLock);
  return gEntries.size();
}

bool TJsonNodeCache::Contains(const std::string& fileName) {
  std::lock_guard<std::recursive_mutex> g(gLock);
  return Find(fileName) != nullptr;
}

void TJsonNodeCache::Clear() {
  std::lock_guard<std::recursive_mutex> g(gLock);
  gEntries.clear();
  // Kept layouts go too, so the next look at any file probes it again.
  TJsonFileProbe::Forget();
}

bool TJsonNodeCache::IsWholeDocument(const std::string& fileName) {
  const std::string stamp = FileStampText(fileName);
  {
    std::lock_guard<std::recursive_mutex> g(gLock);
    // A matching cached reader answers without reading the file; otherwise the probe's kept layout
    // does.
    if (TEntry* e = Find(fileName); e && e->Stamp == stamp) return !e->Reader->IsMultiRecord();
  }
  return TJsonFileProbe::Layout(fileName).IsWholeDocument();
}

bool TJsonNodeCache::HoldsDocument(const std::string& fileName) {
  const std::string stamp = FileStampText(fileName);
  std::lock_guard<std::recursive_mutex> g(gLock);
  const TEntry* e = Find(fileName);
  return e && e->Stamp == stamp && !e->Reader->IsMultiRecord();
}
