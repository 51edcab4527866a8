/*
 * Tokenizes SQL with TSqlScanner::Next, which picks a token kind from its first character and
 * extends it to its end. IsBlankSql and SplitSqlStatements both consume that token stream.
 * Splitting feeds each token's class through the kMoves state table and cuts only where a
 * semicolon brings the state back to Start. The scanner holds a view, so the text must outlive its
 * tokens, while the split statements are copies.
 */
#include "sqlite/SqlScan.h"

#include <cctype>

namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsWordChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) || c == '_' || c == '$' || u >= 0x80;
}

bool SameWord(std::string_view word, std::string_view keyword) {
  if (word.size() != keyword.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(word[i])) != keyword[i]) return false;
  return true;
}

// The index after the quoted part that starts at i; the text's end when it
// is not closed.
std::size_t SkipQuoted(std::string_view sql, std::size_t i) {
  // A doubled closing quote stays inside the text, so 'it''s' is one token up to its last quote;
  // "]" cannot be doubled.
  const char close = sql[i] == '[' ? ']' : sql[i];
  ++i;
  while (i < sql.size()) {
    if (sql[i] == close) {
      if (close != ']' && i + 1 < sql.size() && sql[i + 1] == close) {
        i += 2;
        continue;
      }
      return i + 1;
    }
    ++i;
  }
  return sql.size();
}

std::string_view TrimmedPiece(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// The states and moves of sqlite3_complete: after CREATE [TEMP] TRIGGER a
// ";" ends the statement only when END follows it and a ";" follows END.
enum TState : std::uint8_t { Start, Normal, Explain, Create, Trigger, Semi, End };
enum TClass : std::uint8_t { cSemi, cSpace, cOther, cExplain, cCreate, cTemp, cTrigger, cEnd };
// Rows are indexed by TState and columns by TClass. For "CREATE TRIGGER t BEGIN x; END;" the
// states run Create, Trigger, Semi after the first ";", End after END, and the final ";" gives
// Start, the only cut.
constexpr TState kMoves[7][8] = {
    /* Start   */ {Start, Start, Normal, Explain, Create, Normal, Normal, Normal},
    /* Normal  */ {Start, Normal, Normal, Normal, Normal, Normal, Normal, Normal},
    /* Explain */ {Start, Explain, Explain, Normal, Create, Normal, Normal, Normal},
    /* Create  */ {Start, Create, Normal, Normal, Normal, Create, Trigger, Normal},
    /* Trigger */ {Semi, Trigger, Trigger, Trigger, Trigger, Trigger, Trigger, Trigger},
    /* Semi    */ {Semi, Semi, Trigger, Trigger, Trigger, Trigger, Trigger, End},
    /* End     */ {Start, End, Trigger, Trigger, Trigger, Trigger, Trigger, Trigger},
};

// Comments count as blanks so they leave Start alone; quoted text is cOther, so a quoted "create"
// is never a keyword.
TClass ClassOf(const TSqlToken& t) {
  switch (t.Kind) {
    case TSqlToken::Semicolon:
      return cSemi;
    case TSqlToken::Space:
    case TSqlToken::Comment:
      return cSpace;
    case TSqlToken::Word:
      if (SameWord(t.Text, "create")) return cCreate;
      if (SameWord(t.Text, "temp") || SameWord(t.Text, "temporary")) return cTemp;
      if (SameWord(t.Text, "trigger")) return cTrigger;
      if (SameWord(t.Text, "end")) return cEnd;
      if (SameWord(t.Text, "explain")) return cExplain;
      return cOther;
    default:
      return cOther;
  }
}

}  // namespace

bool TSqlScanner::Next(TSqlToken& token) {
  const std::size_t size = FSql.size();
  const std::size_t begin = FAt;
  if (begin >= size) return false;
  const char c = FSql[begin];
  std::size_t end = begin + 1;
  if (IsSpace(c)) {
    token.Kind = TSqlToken::Space;
    while (end < size && IsSpace(FSql[end])) ++end;
  } else if (c == '\'' || c == '"' || c == '`' || c == '[') {
    token.Kind = TSqlToken::Quoted;
    end = SkipQuoted(FSql, begin);
  } else if (c == '-' && end < size && FSql[end] == '-') {
    token.Kind = TSqlToken::Comment;
    end = FSql.find('\n', begin);
    if (end == std::string_view::npos) end = size;
  } else if (c == '/' && end < size && FSql[end] == '*') {
    token.Kind = TSqlToken::Comment;
    end = FSql.find("*/", begin + 2);
    end = end == std::string_view::npos ? size : end + 2;
  } else if (IsWordChar(c)) {
    token.Kind = TSqlToken::Word;
    while (end < size && IsWordChar(FSql[end])) ++end;
  } else {
    // Each Other token is one character, so "&&" becomes two tokens, which the macro code counts.
    token.Kind = c == ';' ? TSqlToken::Semicolon : TSqlToken::Other;
  }
  token.Text = FSql.substr(begin, end - begin);
  FAt = end;
  return true;
}

bool IsBlankSql(std::string_view sql) {
  TSqlScanner scanner(sql);
  TSqlToken t;
  while (scanner.Next(t))
    if (t.Kind != TSqlToken::Space && t.Kind != TSqlToken::Comment && t.Kind != TSqlToken::Semicolon) return false;
  return true;
}

std::vector<std::string> SplitSqlStatements(std::string_view sql, bool withSemicolon) {
  std::vector<std::string> out;
  const auto add = [&](std::string_view piece) {
    // Pieces holding only blanks, comments and ";" are dropped; a leading comment stays part of
    // the statement, since only whitespace bytes are trimmed.
    if (!IsBlankSql(piece)) out.emplace_back(TrimmedPiece(piece));
  };
  TSqlScanner scanner(sql);
  TSqlToken t;
  TState state = Start;
  std::size_t start = 0;
  while (scanner.Next(t)) {
    state = kMoves[state][ClassOf(t)];
    // A ";" inside a trigger body moves to Semi, not Start, so it does not cut.
    if (state != Start || t.Kind != TSqlToken::Semicolon) continue;
    const std::size_t end = scanner.Position();
    // Position is just past the ";", so subtracting 1 drops it: in "a;b" the first piece is "a",
    // or "a;" with withSemicolon.
    add(sql.substr(start, end - (withSemicolon ? 0 : 1) - start));
    start = end;
  }
  // The text after the last cut becomes a statement even without a closing ";".
  add(sql.substr(start));
  return out;
}
