// The one SQL scanner: tokens and the statement ends every reader of SQL
// text shares, checked against the engine's own sqlite3_complete.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "sqlite/SqlScan.h"
#include "sqlite/SqliteScript.h"
#include "sqlite/SqliteScriptRunner.h"

namespace {

// Cut the slow way: at every ";" after which the engine calls the piece complete.
std::vector<std::string> EngineCuts(const std::string& script) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (script[i] != ';') continue;
    const std::string piece = script.substr(start, i + 1 - start);
    if (!sqlite3_complete(piece.c_str())) continue;
    if (!IsBlankSql(piece)) out.push_back(piece);
    start = i + 1;
  }
  if (!IsBlankSql(script.substr(start))) out.push_back(script.substr(start));
  for (std::string& s : out) {
    s.erase(0, s.find_first_not_of(" \t\r\n"));
    s.erase(s.find_last_not_of(" \t\r\n") + 1);
  }
  return out;
}

TEST(SqlScanTest, StatementsEndWhereTheEngineEndsThem) {
  struct Case {
    std::string script;
    std::vector<std::string> statements;
  } cases[] = {
      {"select 1; select 2", {"select 1;", "select 2"}},
      {"select 'a;b', 'it''s;', \"c;\"\"d\", [e;f], `g;``h`;", {"select 'a;b', 'it''s;', \"c;\"\"d\", [e;f], `g;``h`;"}},
      {"select 1 -- not; here\n; select 2 /* nor; here */;", {"select 1 -- not; here\n;", "select 2 /* nor; here */;"}},
      // Comments do not nest: the first "*/" closes.
      {"select 1 /* a /* b */ ; */", {"select 1 /* a /* b */ ;", "*/"}},
      // A line comment at the text's end needs no new line.
      {"select 1; -- trailing; comment", {"select 1;"}},
      {"select 1 -- c;", {"select 1 -- c;"}},
      {"  ;; /* only ; comments */ -- and;", {}},
      // An open quote or comment runs to the end.
      {"select 'a; select 2", {"select 'a; select 2"}},
      {"select 1; /* a; b", {"select 1;"}},
      {"create trigger tr after insert on t begin insert into u values(1); delete from u; end; select 1;",
       {"create trigger tr after insert on t begin insert into u values(1); delete from u; end;", "select 1;"}},
      // Only END right after a ";" closes the body, not the END of a CASE.
      {"CREATE TEMPORARY TRIGGER tr AFTER INSERT ON t BEGIN SELECT CASE WHEN 1 THEN 'end;' END; END ; select 2",
       {"CREATE TEMPORARY TRIGGER tr AFTER INSERT ON t BEGIN SELECT CASE WHEN 1 THEN 'end;' END; END ;", "select 2"}},
      {"create temp trigger tr before delete on t begin select 1; /* x */ End /* y */; select 3",
       {"create temp trigger tr before delete on t begin select 1; /* x */ End /* y */;", "select 3"}},
      {"explain create trigger tr after insert on t begin select 1; end; select 2",
       {"explain create trigger tr after insert on t begin select 1; end;", "select 2"}},
      // Not a trigger: CREATE must come first.
      {"select 1 create trigger; select 2; end;", {"select 1 create trigger;", "select 2;", "end;"}},
      {"create table \"trigger\"(a); create table end(b);", {"create table \"trigger\"(a);", "create table end(b);"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitSqlStatements(c.script, true), c.statements) << c.script;
    EXPECT_EQ(TSqliteScriptRunner::Split(c.script), c.statements) << c.script;
    EXPECT_EQ(EngineCuts(c.script), c.statements) << c.script;
    std::vector<std::string> bare;
    for (std::string s : c.statements) {
      TSqlScanner scanner(s);
      TSqlToken t;
      while (scanner.Next(t)) {
      }
      if (t.Kind == TSqlToken::Semicolon) s.pop_back();
      s.erase(s.find_last_not_of(" \t\r\n") + 1);
      bare.push_back(s);
    }
    EXPECT_EQ(TSqliteScript::SplitStatements(c.script), bare) << c.script;
  }
}

TEST(SqlScanTest, TokensOfEachKind) {
  TSqlScanner scanner("sel$ct 'a''b'[c]`d`\"e\" -- x\n/* y */;é1+");
  std::vector<std::pair<TSqlToken::TKind, std::string>> seen;
  TSqlToken t;
  while (scanner.Next(t)) seen.emplace_back(t.Kind, std::string(t.Text));
  const std::vector<std::pair<TSqlToken::TKind, std::string>> expected = {
      {TSqlToken::Word, "sel$ct"},  {TSqlToken::Space, " "},          {TSqlToken::Quoted, "'a''b'"},
      {TSqlToken::Quoted, "[c]"},   {TSqlToken::Quoted, "`d`"},       {TSqlToken::Quoted, "\"e\""},
      {TSqlToken::Space, " "},      {TSqlToken::Comment, "-- x"},     {TSqlToken::Space, "\n"},
      {TSqlToken::Comment, "/* y */"}, {TSqlToken::Semicolon, ";"}, {TSqlToken::Word, "é1"},
      {TSqlToken::Other, "+"},
  };
  EXPECT_EQ(seen, expected);
  EXPECT_TRUE(IsBlankSql(" ; -- a\n /* b */ ;"));
  EXPECT_FALSE(IsBlankSql(" ; -- a\n x"));
}

}  // namespace
