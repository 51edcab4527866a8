/*
 * Builds catalogue answers (tables, columns, indexes, index columns) as an in-memory result set of
 * strings. Open picks a reader by FKind, and each reader sets FNames and appends one row per
 * record from a bound SQLite query. Restrictions are stored by upper-cased name and read back the
 * same way, so callers may set them in any case. Eof, Next and AsString then walk FRows through
 * FRow, and Close or a new Open drops them.
 */
#include "sqlite/SqliteMetaData.h"

#include <strings.h>

#include <algorithm>
#include <cctype>

#include "infra/Exception.h"
#include "sqlite/SqliteQuery.h"

namespace {
// Upper-cases ASCII letters so that restriction names and kinds compare without regard to case.
std::string Upper(std::string_view s) {
  std::string r(s);
  std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return std::toupper(c); });
  return r;
}

std::string TrimSpaces(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

// "VARCHAR(255)" -> name "VARCHAR", args "255"; "NUMERIC(10, 2)" -> "10", "2".
void SplitDeclaredType(std::string_view decl, std::string& name, std::string& a1, std::string& a2) {
  // Without "(" the whole text is the name and the argument outputs are left untouched, so callers
  // pass them in empty.
  size_t open = decl.find('(');
  if (open == std::string_view::npos) {
    name = TrimSpaces(decl);
    return;
  }
  name = TrimSpaces(decl.substr(0, open));
  // A missing ")" lets the arguments run to the end of the text, e.g. "CHAR(10" gives "10".
  size_t close = decl.find(')', open);
  std::string_view args =
      decl.substr(open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1);
  size_t comma = args.find(',');
  a1 = TrimSpaces(args.substr(0, comma));
  // Without a comma a2 keeps its incoming value.
  if (comma != std::string_view::npos) a2 = TrimSpaces(args.substr(comma + 1));
}
}  // namespace

// The key is upper-cased, so "table_name" and "TABLE_NAME" set the same restriction, and a later
// call replaces the earlier value.
void TSqliteMetaData::SetRestriction(std::string_view name, std::string value) {
  FRestrictions[Upper(name)] = std::move(value);
}

std::string TSqliteMetaData::Restriction(std::string_view name) const {
  auto it = FRestrictions.find(Upper(name));
  // An unset restriction reads as empty, which the queries treat as no filter.
  return it == FRestrictions.end() ? std::string() : it->second;
}

void TSqliteMetaData::Close() {
  FNames.clear();
  FRows.clear();
  FRow = 0;
}

// Rows are addressed by column position, so the name is matched case-insensitively against FNames
// to find the index. Past the last row or for an unknown name the result is empty.
std::string TSqliteMetaData::AsString(std::string_view fieldName) const {
  if (Eof()) return {};
  for (size_t i = 0; i < FNames.size(); ++i)
    if (strcasecmp(FNames[i].c_str(), std::string(fieldName).c_str()) == 0) return FRows[FRow][i];
  return {};
}

void TSqliteMetaData::Open() {
  // Dropping the previous rows first means a failed or repeated Open never mixes old and new
  // answers.
  Close();
  std::string kind = Upper(FKind);
  if (kind == "TABLES")
    OpenTables();
  else if (kind == "COLUMNS")
    OpenColumns();
  else if (kind == "INDEXES")
    OpenIndexes();
  else if (kind == "INDEXCOLUMNS")
    OpenIndexColumns();
  else
    throw EError("Unknown metadata kind: " + FKind);
}

void TSqliteMetaData::OpenTables() {
  FNames = {"TABLE_CATALOG", "TABLE_SCHEMA", "TABLE_NAME", "TABLE_TYPE"};
  // The type is upper-cased here and lowered again in the SQL, so "Table", "TABLE" and "table" all
  // match sqlite_master's "table".
  std::string type = Upper(Restriction("TABLE_TYPE"));
  std::string name = Restriction("TABLE_NAME");
  TSqliteQuery q(FConnection);
  // Each "?n = ''" guard makes an empty restriction match every row instead of only empty names.
  q.SetSql(
      "select name, type from sqlite_master where type in ('table','view') "
      "and (?1 = '' or type = lower(?1)) and (?2 = '' or name = ?2) order by name");
  q.Param(0).SetAsString(type);
  q.Param(1).SetAsString(name);
  for (q.Open(); !q.Eof(); q.Next()) {
    // sqlite_master stores "table" and "view"; the result shows them as "TABLE" and "VIEW".
    std::string t = Upper(q.ValueText(1));
    AddRow({FConnection->Database(), "", std::string(q.ValueText(0)), t});
  }
}

void TSqliteMetaData::OpenColumns() {
  FNames = {"TABLE_NAME",     "COLUMN_NAME", "POSITION", "DATA_TYPE",    "DATA_LENGTH",
            "DATA_PRECISION", "DATA_SCALE",  "NULLABLE", "DEFAULT_VALUE"};
  std::string table = Restriction("TABLE_NAME");
  TSqliteQuery q(FConnection);
  q.SetSql("select cid, name, type, \"notnull\", dflt_value from pragma_table_info(?1)");
  q.Param(0).SetAsString(table);
  for (q.Open(); !q.Eof(); q.Next()) {
    std::string type, a1, a2;
    // Worked cases: "NUMERIC(10, 2)" gives precision 10 and scale 2; "VARCHAR(255)" gives length
    // 255, precision 255 and scale "0"; "TEXT" leaves length, precision and scale all empty.
    SplitDeclaredType(q.ValueText(2), type, a1, a2);
    std::string length, precision, scale;
    if (!a2.empty()) {
      precision = a1;
      scale = a2;
    } else {
      length = a1;
      precision = a1;
    }
    AddRow({table, std::string(q.ValueText(1)), std::to_string(std::stoi(std::string(q.ValueText(0))) + 1), type,
            length, precision, scale.empty() && !precision.empty() ? "0" : scale, q.ValueText(3) == "0" ? "1" : "0",
            std::string(q.ValueText(4))});
  }
}

void TSqliteMetaData::OpenIndexes() {
  FNames = {"TABLE_NAME", "INDEX_NAME", "UNIQUE"};
  std::string table = Restriction("TABLE_NAME");
  TSqliteQuery q(FConnection);
  q.SetSql("select name, \"unique\" from pragma_index_list(?1) order by seq desc");
  q.Param(0).SetAsString(table);
  for (q.Open(); !q.Eof(); q.Next())
    AddRow({table, std::string(q.ValueText(0)), q.ValueText(1) == "0" ? "False" : "True"});
}

void TSqliteMetaData::OpenIndexColumns() {
  FNames = {"TABLE_NAME", "INDEX_NAME", "COLUMN_NAME", "COLUMN_POSITION"};
  std::string table = Restriction("TABLE_NAME");
  TSqliteQuery q(FConnection);
  // The join lists each index's columns, ordered by index (descending seq) and then by column
  // within the index. COLUMN_POSITION is seqno plus 1.
  q.SetSql(
      "select il.name, ii.name, ii.seqno from pragma_index_list(?1) il, "
      "pragma_index_info(il.name) ii order by il.seq desc, ii.seqno");
  q.Param(0).SetAsString(table);
  for (q.Open(); !q.Eof(); q.Next())
    AddRow({table, std::string(q.ValueText(0)), std::string(q.ValueText(1)),
            std::to_string(std::stoi(std::string(q.ValueText(2))) + 1)});
}
