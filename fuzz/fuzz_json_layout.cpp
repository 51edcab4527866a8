// Any bytes as a file: layout detection, the object readers and the JSON
// reader under settings taken from the first byte. Failures must be errors.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "json/JsonNodeCache.h"
#include "json/JsonReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first byte is taken for the settings and the rest is written as the file, so an empty
  // input has nothing to test.
  if (size < 1) return 0;
  // One file per fuzz process, truncated and rewritten for every input.
  static const std::string path =
      (std::filesystem::temp_directory_path() / ("ferrolune_fuzz_" + std::to_string(::getpid()) + ".json")).string();
  static const char* const kItems[] = {"", "[]", "{}", "{}|a", "[]^0", "{}|a^1|b", "a^x", "{}|a|b^0^1"};
  static const char* const kRecordOn[] = {"", "items", "a/b", "a.b"};
  const std::uint8_t setting = data[0];
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  // Called before every input, so nothing an earlier input left in the static cache affects this
  // one.
  TJsonNodeCache::Clear();
  try {
    TJsonReader reader;
    reader.SetFileName(path);
    // Bits 0-2 pick one of the eight data items, bits 3-4 give SubLevel 1 to 4, bits 5-6 pick
    // RecordOn and bit 7 the array mode; e.g. 0xA9 gives "[]", SubLevel 2, "items" and
    // kFlatArrayItems.
    reader.DataItem = kItems[setting & 7];
    reader.SubLevel = ((setting >> 3) & 3) + 1;
    reader.RecordOn = kRecordOn[(setting >> 5) & 3];
    reader.ArrayDataMode = (setting & 0x80) ? kFlatArrayItems : kUseFirstItem;
    reader.Open();
    if (reader.RowCount() > 0) reader.GotoIndex(1);
    // Bounded at 100000 records, so an input on which HasNext stays true still ends.
    for (int guard = 0; reader.HasNext() && guard < 100000; ++guard) {
      for (int i = 0; i < reader.ColumnCount(); ++i) (void)reader.GetValue(i);
      // An error from one Next is swallowed, so the loop goes on to the next record; errors from
      // anywhere else end the input through the outer catch.
      try {
        reader.Next();
      } catch (const EError&) {
      }
    }
    reader.GotoIndex(2);
  } catch (const EError&) {
  }
  return 0;
}
