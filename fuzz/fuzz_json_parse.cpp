// Any bytes: ParseString either yields a tree that writes back and parses
// again, or throws its parse error; never a crash or an over-read. A parse
// with lazy elements writes the same text or fails with the same message.
#include <cstddef>
#include <cstdint>
#include <string>

#include "json/dwsJSON.h"

namespace {
std::string Outcome(const std::string& text, bool lazy) {
  TdwsJSONDocument doc;
  doc.SetLazyElements(lazy);
  try {
    return doc.Parse(text) ? doc.Root()->ToString() : std::string("<nothing>");
  } catch (const EdwsJSONParseError& e) {
    return std::string("error: ") + e.what();
  }
}
}  // namespace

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
  if (Outcome(text, true) != Outcome(text, false)) __builtin_trap();
  return 0;
}
