// Any bytes as an SQL script: DEFINE lines and "&&name" references are
// filled in, then the script is cut into statements. Every statement is
// a non-blank piece of the filled-in text; failures must be errors.
#include <cstddef>
#include <cstdint>
#include <string>

#include "infra/Exception.h"
#include "sqlite/DefinedValuesParser.h"
#include "sqlite/SqliteScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  TDefinedValuesParser parser(1 << 16);  // the limit itself, not its size, is under test
  std::string script;
  try {
    script = parser.Apply(text);
  } catch (const EError&) {
    return 0;
  }
  if (parser.Definitions().Empty() && script != text) __builtin_trap();
  for (const std::string& statement : TSqliteScript::SplitStatements(script)) {
    if (statement.empty() || script.find(statement) == std::string::npos) __builtin_trap();
  }
  (void)TSqliteScript::SplitStatements(text);
  return 0;
}
