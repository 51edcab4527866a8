/*
 * Apply splits the script into lines, collects a name and value from each "name=value" token after
 * "DEFINE", and then substitutes. The references are found in the text as it was written, and each
 * one that is defined is replaced in turn. A value can therefore fill in references that come
 * later in that list, but never ones that only the values bring in. Growth past the length limit
 * raises EError.
 */
#include "sqlite/DefinedValuesParser.h"

#include <algorithm>

#include "infra/Exception.h"

namespace {

// Word characters of a reference name; "|" counts as one too.
bool IsNameChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '|';
}

// Non-overlapping, left to right, without rescanning inserted text: "aaa" with "aa" replaced by
// "b" gives "ba".
std::string ReplaceEach(const std::string& text, std::string_view from, std::string_view to) {
  if (from.empty()) return text;
  std::string out;
  std::size_t at = 0;
  for (std::size_t hit; (hit = text.find(from, at)) != std::string::npos; at = hit + from.size()) {
    out.append(text, at, hit - at);
    out.append(to);
  }
  out.append(text, at, std::string::npos);
  return out;
}

// Counts in the same non-overlapping way as ReplaceEach, so the count equals the number of
// replacements.
std::size_t CountOf(const std::string& text, std::string_view part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// A trailing "\r" is dropped from each line. Empty text gives one empty line, and "a\n" gives "a"
// and "".
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::size_t stop = end > start && text[end - 1] == '\r' ? end - 1 : end;
    lines.emplace_back(text, start, stop - start);
    start = end + 1;
  }
  return lines;
}

}  // namespace

// A quote always starts a token, so "" yields an empty token, and `a "b c"d` yields "a" and "b
// cd".
std::vector<std::string> TDefinedValuesParser::SplitTokens(std::string_view text) {
  std::vector<std::string> tokens;
  std::string token;
  bool inToken = false, quoted = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      inToken = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (inToken) tokens.push_back(std::move(token));
      token.clear();
      inToken = false;
    } else {
      token += c;
      inToken = true;
    }
  }
  if (inToken) tokens.push_back(std::move(token));
  return tokens;
}

void TDefinedValuesParser::Collect(const std::vector<std::string>& lines) {
  FDefinitions.Clear();
  for (const std::string& line : lines) {
    // The match is case-sensitive and can occur anywhere in the line; the text before it is
    // ignored, and token 0 is the DEFINE word itself.
    const std::size_t at = line.find("DEFINE");
    if (at == std::string::npos) continue;
    std::string match = line.substr(at);
    // Blanks beside "=" are removed, so "x = 1" becomes the single token "x=1".
    match = ReplaceEach(match, " =", "=");
    match = ReplaceEach(match, "= ", "=");
    const std::vector<std::string> tokens = SplitTokens(match);
    for (std::size_t i = 1; i < tokens.size(); ++i) {
      const std::size_t eq = tokens[i].find('=');
      // A token without "=" names nothing a reference could find.
      if (eq == std::string::npos) continue;
      // The split happens at the first "=", so "a=b=c" defines a with the value "b=c".
      FDefinitions.Add(tokens[i].substr(0, eq), tokens[i].substr(eq + 1));
    }
  }
}

std::string TDefinedValuesParser::Substitute(const std::string& text) const {
  if (FDefinitions.Empty()) return text;
  // The references are those of the text as written; each defined one is
  // replaced wherever it stands in the text as it is by then.
  std::vector<std::string> names;
  std::size_t from = 0;
  // When "&&" is followed by no name character, the scan moves on by one, so "&&&x" still finds
  // "x".
  for (std::size_t at; (at = text.find("&&", from)) != std::string::npos;) {
    std::size_t end = at + 2;
    while (end < text.size() && IsNameChar(text[end])) ++end;
    if (end == at + 2) {
      from = at + 1;
      continue;
    }
    names.push_back(text.substr(at + 2, end - at - 2));
    from = end;
  }
  std::string result = text;
  for (const std::string& name : names) {
    const int index = FDefinitions.IndexOfName(name);
    if (index < 0) continue;
    const std::string reference = "&&" + name;
    const std::string& value = FDefinitions.ValueAt(index);
    const std::size_t hits = CountOf(result, reference);
    // A repeated or already consumed name finds no hits and is skipped.
    if (hits == 0) continue;
    // The check is growth per hit against the remaining room divided by the hits. With a limit of
    // 100, a result of 90, two hits, "&&a" (3 bytes) and a 10-byte value, 7 > 10/2 throws, since
    // the result would be 104. The min keeps the room at zero once the result already exceeds the
    // limit.
    if (value.size() > reference.size() &&
        (value.size() - reference.size()) > (FMaxScriptLength - std::min(result.size(), FMaxScriptLength)) / hits)
      throw EError("The defined values make the script longer than " + std::to_string(FMaxScriptLength) +
                   " bytes (\"&&" + name + "\").");
    result = ReplaceEach(result, reference, value);
  }
  return result;
}

std::string TDefinedValuesParser::Apply(const std::string& text) {
  // The definitions are rebuilt on every call, so earlier scripts leave none behind.
  Collect(SplitLines(text));
  return Substitute(text);
}
