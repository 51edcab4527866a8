#pragma once
// Object readers per file, so that the preview and the conversion parse a
// large document once. A reader is replaced when its file changes; at most
// 21 are kept, the oldest goes first. Callers share ownership, so a reader
// pushed out of the cache stays valid for whoever still holds it.
#include <memory>
#include <string>

#include "infra/WorkControl.h"
#include "json/JsonObjectReader.h"

class TJsonNodeCache {
 public:
  static constexpr std::size_t kMaxReaders = 20;
  static std::shared_ptr<TJsonObjectReader> GetReader(const std::string& fileName, const TWorkControl* work = nullptr);
  static void Put(const std::string& fileName, std::shared_ptr<TJsonObjectReader> reader);
  static std::size_t Count();
  static bool Contains(const std::string& fileName);
  static void Clear();
  // The file is one whole document (not records by lines), told by the
  // cached reader or by a look at the file's first lines; nothing is parsed.
  static bool IsWholeDocument(const std::string& fileName);
  // A reader of the file's whole document, parsed in memory, is at hand.
  static bool HoldsDocument(const std::string& fileName);
};
