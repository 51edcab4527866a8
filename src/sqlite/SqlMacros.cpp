#include "sqlite/SqlMacros.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "sqlite/SqlScan.h"

namespace {

bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Calls found(at, length) for every macro ("&" plus name) of the text.
void ForEachMacro(const std::string& sql, const std::function<void(std::size_t, std::size_t)>& found) {
  std::size_t i = 0;
  while (i < sql.size()) {
    const char c = sql[i];
    if (OpensSqlQuote(c)) {
      i = SkipSqlQuoted(sql, i);
    } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
      while (i < sql.size() && sql[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
      const std::size_t e = sql.find("*/", i + 2);
      i = e == std::string::npos ? sql.size() : e + 2;
    } else if (c == '&') {
      std::size_t run = i;
      while (run < sql.size() && sql[run] == '&') ++run;
      if (run - i == 1 && run < sql.size() && IsNameStart(sql[run])) {
        std::size_t end = run;
        while (end < sql.size() && IsNameChar(sql[end])) ++end;
        found(i, end - i);
        i = end;
      } else {
        i = run;
        while (i < sql.size() && IsNameChar(sql[i])) ++i;
      }
    } else {
      ++i;
    }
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
    if (first < end && sql.compare(first, 6, "DEFINE") == 0)
      for (std::size_t i = first; i < end; ++i)
        if (sql[i] != '\r') sql[i] = ' ';
    line = end + 1;
  }
  return sql;
}
