#pragma once
// Reading SQL text token by token as the engine's tokenizer does, so that no
// reader of SQL is fooled by quoted text ('literals', "names", `names` and
// [names], doubled quotes inside the first three) or by comments ("--" to
// the line's end, "/* */" without nesting). Every reader of SQL text in the
// program uses this one scanner.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TSqlToken {
  enum TKind : std::uint8_t {
    Space,
    Comment,  // an open "/*" runs to the text's end
    Quoted,   // an open quote runs to the text's end
    Word,     // letters, digits, "_", "$" and bytes >= 0x80, as in names
    Semicolon,
    Other,  // any other single character
  };
  TKind Kind = Other;
  std::string_view Text;
};

class TSqlScanner {
 public:
  explicit TSqlScanner(std::string_view sql) : FSql(sql) {}
  // The next token; false at the text's end.
  bool Next(TSqlToken& token);
  // Offset of the next token in the text.
  std::size_t Position() const { return FAt; }

 private:
  std::string_view FSql;
  std::size_t FAt = 0;
};

// Only blanks, comments and ";" in the text.
bool IsBlankSql(std::string_view sql);

// The statements of a text, cut where the engine ends them (sqlite3_complete):
// at ";" outside quotes, comments and trigger bodies, where only ";" END ";"
// closes a CREATE [TEMP] TRIGGER. Blank pieces are dropped, the others lose
// their surrounding blanks; withSemicolon keeps the ";" that closes each.
std::vector<std::string> SplitSqlStatements(std::string_view sql, bool withSemicolon);
