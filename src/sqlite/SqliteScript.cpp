#include "sqlite/SqliteScript.h"

#include <cctype>

#include "infra/Exception.h"
#include "sqlite/SqlScan.h"
#include "sqlite/SqliteQuery.h"

namespace {
bool IsWordChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

bool SameWord(std::string_view w, const char* kw) {
  size_t n = 0;
  for (; kw[n]; ++n)
    if (n >= w.size() || std::toupper(static_cast<unsigned char>(w[n])) != kw[n]) return false;
  return n == w.size();
}

bool IsBlank(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
      while (i < s.size() && s[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      size_t e = s.find("*/", i + 2);
      i = e == std::string_view::npos ? s.size() : e + 2;
    } else {
      return false;
    }
  }
  return true;
}
}  // namespace

std::vector<std::string> TSqliteScript::SplitStatements(std::string_view sql) {
  std::vector<std::string> out;
  size_t start = 0;
  // Words of the current statement seen so far, for the trigger test:
  // CREATE [TEMP|TEMPORARY] TRIGGER makes ";" end the statement only
  // right after END.
  int wordNo = 0;
  bool create = false, trigger = false;
  std::string_view lastWord;
  auto finish = [&](size_t end) {
    std::string_view piece = sql.substr(start, end - start);
    if (!IsBlank(piece)) {
      size_t b = 0, e = piece.size();
      while (b < e && std::isspace(static_cast<unsigned char>(piece[b]))) ++b;
      while (e > b && std::isspace(static_cast<unsigned char>(piece[e - 1]))) --e;
      out.emplace_back(piece.substr(b, e - b));
    }
    wordNo = 0;
    create = trigger = false;
    lastWord = {};
  };
  size_t i = 0;
  while (i < sql.size()) {
    char c = sql[i];
    if (OpensSqlQuote(c)) {
      i = SkipSqlQuoted(sql, i);
      lastWord = {};
    } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
      while (i < sql.size() && sql[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
      size_t e = sql.find("*/", i + 2);
      i = e == std::string_view::npos ? sql.size() : e + 2;
    } else if (IsWordChar(c)) {
      size_t b = i;
      while (i < sql.size() && IsWordChar(sql[i])) ++i;
      std::string_view w = sql.substr(b, i - b);
      ++wordNo;
      if (wordNo == 1)
        create = SameWord(w, "CREATE");
      else if (create && !trigger && wordNo <= 3 && SameWord(w, "TRIGGER"))
        trigger = true;
      lastWord = w;
    } else if (c == ';') {
      if (!trigger || SameWord(lastWord, "END")) {
        finish(i);
        start = i + 1;
      } else {
        lastWord = {};
      }
      ++i;
    } else {
      if (!std::isspace(static_cast<unsigned char>(c))) lastWord = {};
      ++i;
    }
  }
  finish(sql.size());
  return out;
}

void TSqliteScript::Execute(std::string_view sql) {
  FRowsAffected = 0;
  for (const std::string& statement : SplitStatements(sql)) {
    TSqliteQuery q(FConnection);
    q.SetSql(statement);
    q.Execute();
    FRowsAffected += q.RowsAffected();
  }
}
