/*
 * Finds and substitutes "&name" macros by walking the shared scanner's tokens, so an "&" inside
 * quotes or comments never starts one. ForEachMacro reports each macro as the offset of its "&"
 * plus its length, and FindSqlMacros and ReplaceSqlMacros only differ in what they do with that
 * span. BlankDefineLines works on raw lines instead, not on tokens.
 */
#include "sqlite/SqlMacros.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "sqlite/SqlScan.h"

namespace {

bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsMacroNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Calls found(at, length) for every macro ("&" plus name) of the text.
void ForEachMacro(const std::string& sql, const std::function<void(std::size_t, std::size_t)>& found) {
  TSqlScanner scanner(sql);
  TSqlToken t;
  // The "&" signs right before the token; a name counts after exactly one.
  std::size_t ampersands = 0;
  while (scanner.Next(t)) {
    if (t.Kind == TSqlToken::Other && t.Text[0] == '&') {
      ++ampersands;
      continue;
    }
    // A Word token may start with a digit or "$" and may hold "$" or bytes >= 0x80, so the name
    // must start with a letter or "_" and ends at the first other character: "&ab$c" gives the
    // name "ab" and a span of 3 from the "&".
    if (ampersands == 1 && t.Kind == TSqlToken::Word && IsNameStart(t.Text[0])) {
      std::size_t length = 1;
      while (length < t.Text.size() && IsMacroNameChar(t.Text[length])) ++length;
      // Token text is a view into sql itself, so the pointer difference is its offset; the "&"
      // sits right before it because any token in between resets the count.
      const std::size_t at = static_cast<std::size_t>(t.Text.data() - sql.data());
      found(at - 1, length + 1);
    }
    ampersands = 0;
  }
}

}  // namespace

std::vector<std::string> FindSqlMacros(const std::string& sql) {
  std::vector<std::string> names;
  ForEachMacro(sql, [&](std::size_t at, std::size_t length) {
    std::string name = sql.substr(at + 1, length - 1);
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
  });
  return names;
}

std::string ReplaceSqlMacros(const std::string& sql, const std::map<std::string, std::string>& values) {
  std::string out;
  std::size_t copied = 0;
  ForEachMacro(sql, [&](std::size_t at, std::size_t length) {
    const auto it = values.find(sql.substr(at + 1, length - 1));
    if (it == values.end()) return;
    // A macro with no value leaves copied where it was, so its text is copied unchanged with the
    // next stretch.
    out.append(sql, copied, at - copied);
    out += it->second;
    copied = at + length;
  });
  out.append(sql, copied, std::string::npos);
  return out;
}

std::string BlankDefineLines(std::string sql) {
  std::size_t line = 0;
  while (line < sql.size()) {
    std::size_t end = sql.find('\n', line);
    if (end == std::string::npos) end = sql.size();
    const std::size_t first = sql.find_first_not_of(" \t", line);
    // An all-blank tail yields npos and fails first < end; the match is case-sensitive on the
    // first six characters, and each "\r" is kept so line endings stay intact.
    if (first < end && sql.compare(first, 6, "DEFINE") == 0)
      for (std::size_t i = first; i < end; ++i)
        if (sql[i] != '\r') sql[i] = ' ';
    line = end + 1;
  }
  return sql;
}
