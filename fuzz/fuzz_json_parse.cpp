// Any bytes: ParseString either yields a tree that writes back and parses
// again, or throws its parse error; never a crash or an over-read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "json/dwsJSON.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An exact-size copy, so that the sanitizer sees any read past the end.
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (TdwsJSONDuplicatesOptions dup : {jdoOverwrite, jdoAccept}) {
    try {
      auto doc = ParseString(text, dup);
      if (!doc) continue;
      const std::string written = doc->Root()->ToString();
      (void)doc->LineCount();
      auto again = ParseString(written, dup);
      if (!again || again->Root()->Kind() != doc->Root()->Kind()) __builtin_trap();
    } catch (const EdwsJSONParseError&) {
    }
  }
  return 0;
}
