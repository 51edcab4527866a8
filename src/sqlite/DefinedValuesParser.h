#pragma once
// "DEFINE name = value" lines of an SQL script and the "&&name" references
// they fill in. The DEFINE lines themselves stay in the script.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/NameValueList.h"

class TDefinedValuesParser {
 public:
  // Substituted scripts longer than the limit are refused: values that
  // hold references to one another can double the text with every definition.
  static constexpr std::size_t kMaxScriptLength = 64u << 20;
  explicit TDefinedValuesParser(std::size_t maxScriptLength = kMaxScriptLength) : FMaxScriptLength(maxScriptLength) {}

  // Rebuilds the definitions from every "DEFINE..." text in the lines.
  void Collect(const std::vector<std::string>& lines);
  // Replaces every defined reference of the text; the text stays as it is
  // when there are no definitions. Throws EError when the result would
  // exceed the limit.
  std::string Substitute(const std::string& text) const;
  // Collect over the text's lines, then Substitute.
  std::string Apply(const std::string& text);

  const TNameValueList& Definitions() const { return FDefinitions; }

  // Tokens as a command line is split: blanks separate, a double-quoted
  // part may hold blanks and loses its quotes.
  static std::vector<std::string> SplitTokens(std::string_view text);

 private:
  std::size_t FMaxScriptLength;
  TNameValueList FDefinitions;
};
