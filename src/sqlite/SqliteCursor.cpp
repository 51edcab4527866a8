#include "sqlite/SqliteCursor.h"

#include <sqlite3.h>

#include <cctype>
#include <string_view>

#include "infra/Exception.h"
#include "sqlite/SqliteConnection.h"
#include "sqlite/SqliteFieldTypes.h"
#include "sqlite/SqlScan.h"
#include "sqlite/SqliteScriptRunner.h"

namespace {

[[noreturn]] void Fail(sqlite3* db) { throw ESqliteError(sqlite3_errmsg(db), sqlite3_extended_errcode(db)); }

sqlite3_stmt* PrepareFirst(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt);
    Fail(db);
  }
  if (!stmt) throw EError("Empty SQL statement");
  return stmt;
}

std::string Quoted(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// Words of the text outside quotes and comments, lower case, and the
// offset just after the first one.
std::vector<std::string> Words(std::string_view sql, std::size_t& afterFirst) {
  std::vector<std::string> words;
  afterFirst = std::string::npos;
  std::size_t i = 0;
  while (i < sql.size()) {
    const char c = sql[i];
    if (OpensSqlQuote(c)) {
      i = SkipSqlQuoted(sql, i);
    } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
      while (i < sql.size() && sql[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
      const std::size_t e = sql.find("*/", i + 2);
      i = e == std::string_view::npos ? sql.size() : e + 2;
    } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      std::string w;
      while (i < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[i])) || sql[i] == '_'))
        w += static_cast<char>(std::tolower(static_cast<unsigned char>(sql[i++])));
      if (words.empty()) afterFirst = i;
      words.push_back(std::move(w));
    } else {
      ++i;
    }
  }
  return words;
}

}  // namespace

TSqliteCursor::TSqliteCursor(TSqliteConnection* connection, const std::string& sql) : FConnection(connection) {
  if (!connection || !connection->Connected()) throw EError("Connection is not opened");
  if (!TryEditable(sql)) {
    FStmt = PrepareFirst(connection->Handle(), sql);
    ReadColumns(0);
  }
}

TSqliteCursor::~TSqliteCursor() { sqlite3_finalize(FStmt); }

bool TSqliteCursor::TryEditable(const std::string& sql) {
  std::size_t afterSelect;
  const std::vector<std::string> words = Words(sql, afterSelect);
  if (words.empty() || words[0] != "select") return false;
  // A rowid means one stored row only for a plain select of one table.
  for (const std::string& w : words)
    if (w == "distinct" || w == "group" || w == "union" || w == "intersect" || w == "except" || w == "join" ||
        w == "over" || w == "values" || w == "with")
      return false;
  sqlite3* db = FConnection->Handle();
  sqlite3_stmt* probe = PrepareFirst(db, sql);
  std::string table;
  bool plain = sqlite3_column_count(probe) > 0;
  for (int i = 0; plain && i < sqlite3_column_count(probe); ++i) {
    const char* t = sqlite3_column_table_name(probe, i);
    const char* d = sqlite3_column_database_name(probe, i);
    plain = t && d && std::string_view(d) == "main" && (i == 0 || table == t);
    if (plain) table = t;
  }
  sqlite3_finalize(probe);
  if (!plain) return false;
  const std::string withRowId = "select rowid," + sql.substr(afterSelect);
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, withRowId.c_str(), static_cast<int>(withRowId.size()), &stmt, nullptr) != SQLITE_OK ||
      !stmt) {
    sqlite3_finalize(stmt);
    return false;
  }
  const char* rowIdTable = sqlite3_column_table_name(stmt, 0);
  if (!rowIdTable || table != rowIdTable) {
    sqlite3_finalize(stmt);
    return false;
  }
  FStmt = stmt;
  FEditTable = table;
  ReadColumns(1);
  return true;
}

void TSqliteCursor::ReadColumns(int first) {
  FFirstColumn = first;
  const int n = sqlite3_column_count(FStmt);
  for (int i = first; i < n; ++i) {
    TSqliteColumn c;
    c.Name = sqlite3_column_name(FStmt, i);
    const char* decl = sqlite3_column_decltype(FStmt, i);
    c.DeclaredType = decl ? decl : "";
    c.DataType = FieldTypeOfDeclaredType(c.DeclaredType);
    const char* origin = sqlite3_column_origin_name(FStmt, i);
    c.OriginName = origin ? origin : "";
    FColumns.push_back(std::move(c));
  }
}

std::vector<TSqliteRow> TSqliteCursor::Fetch(int count) {
  std::vector<TSqliteRow> rows;
  if (FAtEnd) return rows;
  if (count > 0) rows.reserve(count);
  const int n = sqlite3_column_count(FStmt);
  while (count < 0 || static_cast<int>(rows.size()) < count) {
    const int rc = sqlite3_step(FStmt);
    if (rc == SQLITE_DONE) {
      FAtEnd = true;
      break;
    }
    if (rc != SQLITE_ROW) Fail(FConnection->Handle());
    TSqliteRow row;
    if (FFirstColumn) row.RowId = sqlite3_column_int64(FStmt, 0);
    row.Cells.resize(n - FFirstColumn);
    for (int i = FFirstColumn; i < n; ++i) {
      TSqliteCell& cell = row.Cells[i - FFirstColumn];
      switch (sqlite3_column_type(FStmt, i)) {
        case SQLITE_NULL:
          continue;
        case SQLITE_INTEGER:
          cell.Kind = TSqliteCell::Integer;
          break;
        case SQLITE_FLOAT:
          cell.Kind = TSqliteCell::Float;
          break;
        case SQLITE_BLOB: {
          cell.Kind = TSqliteCell::Blob;
          const void* bytes = sqlite3_column_blob(FStmt, i);
          cell.Data.assign(static_cast<const char*>(bytes), sqlite3_column_bytes(FStmt, i));
          continue;
        }
        default:
          cell.Kind = TSqliteCell::Text;
      }
      const unsigned char* text = sqlite3_column_text(FStmt, i);
      cell.Data.assign(reinterpret_cast<const char*>(text), sqlite3_column_bytes(FStmt, i));
    }
    rows.push_back(std::move(row));
    ++FFetched;
  }
  return rows;
}

std::int64_t TSqliteCursor::Count(TSqliteConnection* connection, const std::string& sql) {
  const std::vector<std::string> statements = TSqliteScriptRunner::Split(sql);
  std::string inner = statements.empty() ? sql : statements.front();
  while (!inner.empty() && (inner.back() == ';' || std::isspace(static_cast<unsigned char>(inner.back()))))
    inner.pop_back();
  // The new line ends a trailing "--" comment before the bracket.
  const std::string text = "select count(*) from (" + inner + "\n)";
  sqlite3_stmt* stmt = PrepareFirst(connection->Handle(), text);
  const int rc = sqlite3_step(stmt);
  const std::int64_t n = rc == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
  sqlite3_finalize(stmt);
  if (rc != SQLITE_ROW) Fail(connection->Handle());
  return n;
}

int TSqliteCursor::UpdateCell(TSqliteConnection* connection, const std::string& table, const std::string& column,
                              std::int64_t rowId, const TSqliteCell& value) {
  const std::string sql = "update " + Quoted(table) + " set " + Quoted(column) + " = ? where rowid = ?";
  sqlite3* db = connection->Handle();
  sqlite3_stmt* stmt = PrepareFirst(db, sql);
  switch (value.Kind) {
    case TSqliteCell::Null:
      sqlite3_bind_null(stmt, 1);
      break;
    case TSqliteCell::Blob:
      sqlite3_bind_blob(stmt, 1, value.Data.data(), static_cast<int>(value.Data.size()), SQLITE_TRANSIENT);
      break;
    default:
      sqlite3_bind_text(stmt, 1, value.Data.data(), static_cast<int>(value.Data.size()), SQLITE_TRANSIENT);
  }
  sqlite3_bind_int64(stmt, 2, rowId);
  const int rc = sqlite3_step(stmt);
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) Fail(db);
  return sqlite3_changes(db);
}
