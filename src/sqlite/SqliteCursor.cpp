/*
 * Runs a query through one prepared statement that is stepped a portion at a time and reset
 * between portions, so no read transaction outlives a fetch. The constructor chooses how a later
 * fetch finds its place again. A plain select of one table gets rowid put in front and is re-run
 * from the next rowid. Another read-only select is wrapped with an offset. Anything that cannot be
 * wrapped is read whole into a buffer at the first fetch. Fetch binds the resume parameter
 * whenever the statement is not live, steps up to the requested count plus one look-ahead row, and
 * advances FFetched and FNextRowId only after the portion succeeds.
 */
#include "sqlite/SqliteCursor.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string_view>

#include "infra/Exception.h"
#include "sqlite/SqlScan.h"
#include "sqlite/SqliteConnection.h"
#include "sqlite/SqliteFieldTypes.h"
#include "sqlite/SqliteScriptRunner.h"

namespace {

// Named so that it cannot take the place of a parameter of the user's statement.
constexpr const char* kResumeAt = ":ferrolune_resume_at";

// Raises the connection's current message with its extended code; it is called straight after the
// failing prepare or step, before another call can replace them.
[[noreturn]] void Fail(sqlite3* db) { throw ESqliteError(sqlite3_errmsg(db), sqlite3_extended_errcode(db)); }

// Deleter that finalizes every statement held in a TStmt on any way out, an exception included.
struct TFinalize {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using TStmt = std::unique_ptr<sqlite3_stmt, TFinalize>;

// nullptr when the text does not prepare (or holds no statement).
TStmt TryPrepare(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* stmt = nullptr;
  // On failure the output pointer may still be set, so it is finalized. A text of only whitespace
  // or comments prepares with SQLITE_OK and a null statement, which also comes back empty.
  if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return nullptr;
  }
  return TStmt(stmt);
}

// Unlike TryPrepare, a failed prepare raises the engine's error, and a text with no statement
// raises EError.
TStmt PrepareFirst(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt);
    Fail(db);
  }
  if (!stmt) throw EError("Empty SQL statement");
  return TStmt(stmt);
}

// The first statement of the text without its closing semicolon, so that
// it can be wrapped in another.
std::string StatementBody(const std::string& sql) {
  const std::vector<std::string> statements = TSqliteScriptRunner::Split(sql);
  std::string body = statements.empty() ? sql : statements.front();
  // Trailing semicolons and whitespace are stripped, so "select * from t; " becomes "select * from
  // t" and can sit inside "select * from ( ... )".
  while (!body.empty() && (body.back() == ';' || std::isspace(static_cast<unsigned char>(body.back()))))
    body.pop_back();
  return body;
}

std::string Quoted(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    // Doubles each embedded double quote, so a"b becomes "a""b".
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
  TSqlScanner scanner(sql);
  TSqlToken t;
  while (scanner.Next(t)) {
    // Numbers also scan as words and are skipped, so words[0] is the statement's first keyword.
    if (t.Kind != TSqlToken::Word || std::isdigit(static_cast<unsigned char>(t.Text[0]))) continue;
    std::string& w = words.emplace_back(t.Text);
    for (char& c : w) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The position just after the first word lets EditableText splice "select rowid," in place of
    // the leading select.
    if (words.size() == 1) afterFirst = scanner.Position();
  }
  return words;
}

bool HasAny(const std::vector<std::string>& words, std::initializer_list<std::string_view> these) {
  for (const std::string& w : words)
    for (std::string_view t : these)
      if (w == t) return true;
  return false;
}

}  // namespace

TSqliteCursor::TSqliteCursor(TSqliteConnection* connection, const std::string& sql) : FConnection(connection) {
  // Throws before the handle is touched when no connection is given or it is closed.
  if (!connection || !connection->Connected()) throw EError("Connection is not opened");
  sqlite3* db = connection->Handle();
  const std::string body = StatementBody(sql);
  TStmt source = PrepareFirst(db, body);
  std::string page;
  // Only a read-only statement can be re-run for each portion; anything else leaves page empty and
  // falls to the buffered path below.
  if (sqlite3_stmt_readonly(source.get())) {
    bool keyed = false;
    const std::string editable = EditableText(body, keyed);
    if (TStmt withRowId = editable.empty() ? nullptr : TryPrepare(db, editable)) {
      source = std::move(withRowId);
      FFirstColumn = 1;
      // keyed is true only when none of where, order, limit, offset, having or window appears,
      // because the appended "where rowid >=" and "order by rowid" must not meet the user's own
      // clauses.
      FResume = keyed ? TResume::RowId : TResume::Offset;
      // Without a WHERE the rowid range is the table's own order and the
      // seek costs nothing, however deep the grid has gone.
      page = keyed ? editable + "\nwhere rowid >= " + kResumeAt + " order by rowid"
                   : "select * from (\n" + editable + "\n) limit -1 offset " + kResumeAt;
    } else {
      // EditableText sets FEditTable before this prepare is tried, so a failed rowid form must
      // clear it again.
      FEditTable.clear();
      page = "select * from (\n" + body + "\n) limit -1 offset " + kResumeAt;
    }
  }
  // Column metadata comes from the unwrapped source, skipping the rowid column, so names and
  // declared types are those of the user's statement and not of the wrapper.
  ReadColumns(source.get(), FFirstColumn);
  TStmt paged = page.empty() ? nullptr : TryPrepare(db, page);
  // The wrapper is used only if it prepares, stays read-only and gives as many columns as the
  // source; otherwise the source is kept and read buffered.
  if (paged && sqlite3_stmt_readonly(paged.get()) &&
      sqlite3_column_count(paged.get()) == sqlite3_column_count(source.get())) {
    // FStmt takes ownership and the destructor finalizes it; the remaining TStmt objects finalize
    // theirs on return.
    FStmt = paged.release();
    return;
  }
  // A statement that changes the database (RETURNING) runs once, and one
  // that cannot be wrapped (PRAGMA, EXPLAIN) is short: both are read whole
  // at the first fetch.
  FResume = TResume::Buffered;
  FStmt = source.release();
}

TSqliteCursor::~TSqliteCursor() { sqlite3_finalize(FStmt); }

std::string TSqliteCursor::EditableText(const std::string& body, bool& keyed) {
  keyed = false;
  std::size_t afterSelect;
  const std::vector<std::string> words = Words(body, afterSelect);
  // Only a statement that starts with select can be made editable; an empty word list returns "".
  if (words.empty() || words[0] != "select") return {};
  // A rowid means one stored row only for a plain select of one table.
  if (HasAny(words, {"distinct", "group", "union", "intersect", "except", "join", "over", "values", "with"})) return {};
  sqlite3* db = FConnection->Handle();
  TStmt probe = PrepareFirst(db, body);
  std::string table;
  // Every column needs a table name and the database "main", all from the same table; an
  // expression column, an attached database or a second table makes the result not editable.
  bool plain = sqlite3_column_count(probe.get()) > 0;
  for (int i = 0; plain && i < sqlite3_column_count(probe.get()); ++i) {
    const char* t = sqlite3_column_table_name(probe.get(), i);
    const char* d = sqlite3_column_database_name(probe.get(), i);
    plain = t && d && std::string_view(d) == "main" && (i == 0 || table == t);
    if (plain) table = t;
  }
  if (!plain) return {};
  // Example: for "select a, b from t" the splice gives "select rowid, a, b from t".
  std::string withRowId = "select rowid," + body.substr(afterSelect);
  TStmt stmt = TryPrepare(db, withRowId);
  const char* rowIdTable = stmt ? sqlite3_column_table_name(stmt.get(), 0) : nullptr;
  // The prepended rowid must itself be reported as a column of that same table, or the text is not
  // used.
  if (!rowIdTable || table != rowIdTable) return {};
  FEditTable = table;
  // Even when not keyed the rows carry a rowid and FEditTable is set, so they stay editable while
  // paged by offset.
  keyed = !HasAny(words, {"where", "order", "limit", "offset", "having", "window"});
  return withRowId;
}

void TSqliteCursor::ReadColumns(sqlite3_stmt* stmt, int first) {
  const int n = sqlite3_column_count(stmt);
  for (int i = first; i < n; ++i) {
    TSqliteColumn c;
    c.Name = sqlite3_column_name(stmt, i);
    const char* decl = sqlite3_column_decltype(stmt, i);
    // A column with no declared type gets "", which FieldTypeOfDeclaredType maps to ftString.
    c.DeclaredType = decl ? decl : "";
    c.DataType = FieldTypeOfDeclaredType(c.DeclaredType);
    const char* origin = sqlite3_column_origin_name(stmt, i);
    c.OriginName = origin ? origin : "";
    FColumns.push_back(std::move(c));
  }
}

void TSqliteCursor::ReadRow(TSqliteRow& row) const {
  const int n = sqlite3_column_count(FStmt);
  // Column 0 is the rowid only when FFirstColumn is 1; it goes into RowId and stays out of Cells.
  if (FFirstColumn) row.RowId = sqlite3_column_int64(FStmt, 0);
  row.Cells.resize(n - FFirstColumn);
  for (int i = FFirstColumn; i < n; ++i) {
    TSqliteCell& cell = row.Cells[i - FFirstColumn];
    switch (sqlite3_column_type(FStmt, i)) {
      case SQLITE_NULL:
        // An SQL NULL keeps the cell's default Null kind and empty Data.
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
        // The bytes are copied before the next step, because the engine's pointer is valid only
        // until then.
        cell.Data.assign(static_cast<const char*>(bytes), sqlite3_column_bytes(FStmt, i));
        continue;
      }
      default:
        cell.Kind = TSqliteCell::Text;
    }
    // Integer, float and text values all land here as the engine's text form; the length is read
    // after the text call, so it matches that form.
    const unsigned char* text = sqlite3_column_text(FStmt, i);
    cell.Data.assign(reinterpret_cast<const char*>(text), sqlite3_column_bytes(FStmt, i));
  }
}

// Resetting ends the statement's read. FLive false makes the next Fetch bind the resume value
// again, and the look-ahead row is dropped because that fetch reaches it anew.
void TSqliteCursor::Rewind() {
  sqlite3_reset(FStmt);
  FLive = false;
  FPending.reset();
}

void TSqliteCursor::Release() {
  // Only a statement left live by keepOpen needs resetting.
  if (FLive) Rewind();
}

std::vector<TSqliteRow> TSqliteCursor::Fetch(int count, bool keepOpen) {
  // A buffered cursor never binds a resume value; its rows come from FBuffer after the first
  // fetch.
  if (FResume == TResume::Buffered) return FetchBuffered(count);
  std::vector<TSqliteRow> rows;
  if (FAtEnd || count == 0) return rows;
  if (count > 0) rows.reserve(static_cast<std::size_t>(count));
  sqlite3* db = FConnection->Handle();
  // A negative count never fills, so the loop runs to the end.
  const auto full = [&] { return count >= 0 && rows.size() >= static_cast<std::size_t>(count); };
  bool end = false;
  try {
    if (!FLive) {
      // RowId mode starts at FNextRowId, INT64_MIN at first so every row qualifies. Offset mode
      // skips the FFetched rows already handed out: after 200 rows the wrapper runs with offset
      // 200.
      sqlite3_bind_int64(FStmt, sqlite3_bind_parameter_index(FStmt, kResumeAt),
                         FResume == TResume::RowId ? FNextRowId : FFetched);
      FLive = true;
    }
    // A row read ahead by the previous keepOpen fetch is handed out first, so it is not skipped.
    if (FPending) {
      rows.push_back(std::move(*FPending));
      FPending.reset();
    }
    while (!full()) {
      const int rc = sqlite3_step(FStmt);
      if (rc == SQLITE_DONE) {
        end = true;
        break;
      }
      if (rc != SQLITE_ROW) Fail(db);
      ReadRow(rows.emplace_back());
    }
    if (!end) {
      // One row more tells whether the grid has reached the end.
      const int rc = sqlite3_step(FStmt);
      // Without keepOpen the extra row is not kept; the statement is reset below and the next
      // fetch reaches that row again by rowid or offset.
      if (rc == SQLITE_DONE)
        end = true;
      else if (rc != SQLITE_ROW)
        Fail(db);
      else if (keepOpen)
        ReadRow(FPending.emplace());
    }
  } catch (...) {
    // Nothing of this fetch counts: the next one starts where this one did.
    Rewind();
    throw;
  }
  // Resetting here leaves no read transaction between fetches; with keepOpen a statement not at
  // its end stays live until Release.
  if (end || !keepOpen) Rewind();
  // FFetched counts rows handed out, which is also the next offset.
  FFetched += static_cast<std::int64_t>(rows.size());
  if (!rows.empty() && FResume == TResume::RowId) {
    const std::int64_t last = rows.back().RowId;
    // No rowid can follow INT64_MAX, so the cursor ends there instead of overflowing FNextRowId.
    if (last == INT64_MAX) end = true;
    FNextRowId = last + (last == INT64_MAX ? 0 : 1);
  }
  FAtEnd = end;
  return rows;
}

std::vector<TSqliteRow> TSqliteCursor::FetchBuffered(int count) {
  // The statement is stepped to its end once, at the first call, then reset; later calls only
  // slice FBuffer.
  if (!FBuffered) {
    FBuffered = true;
    try {
      for (;;) {
        const int rc = sqlite3_step(FStmt);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) Fail(FConnection->Handle());
        ReadRow(FBuffer.emplace_back());
      }
    } catch (...) {
      // On failure the partial buffer is dropped and the cursor marked at end, so a later fetch
      // returns no rows instead of stepping again.
      sqlite3_reset(FStmt);
      FBuffer.clear();
      FAtEnd = true;
      throw;
    }
    sqlite3_reset(FStmt);
  }
  std::vector<TSqliteRow> rows;
  // FFetched indexes the next buffered row. Example: with 250 rows, count 100 three times yields
  // 100, 100, then 50.
  const auto start = static_cast<std::size_t>(FFetched);
  const std::size_t left = FBuffer.size() - start;
  const std::size_t n = count < 0 ? left : std::min(left, static_cast<std::size_t>(count));
  rows.reserve(n);
  for (std::size_t i = 0; i < n; ++i) rows.push_back(std::move(FBuffer[start + i]));
  FFetched += static_cast<std::int64_t>(n);
  FAtEnd = static_cast<std::size_t>(FFetched) == FBuffer.size();
  // Swapping with an empty vector frees the buffer's storage once every row is handed out.
  if (FAtEnd) std::vector<TSqliteRow>().swap(FBuffer);
  return rows;
}

// Counts by wrapping the first statement's body in select count(*); a step that gives no row
// raises the engine's error.
std::int64_t TSqliteCursor::Count(TSqliteConnection* connection, const std::string& sql) {
  // The new line ends a trailing "--" comment before the bracket.
  const std::string text = "select count(*) from (" + StatementBody(sql) + "\n)";
  TStmt stmt = PrepareFirst(connection->Handle(), text);
  const int rc = sqlite3_step(stmt.get());
  if (rc != SQLITE_ROW) Fail(connection->Handle());
  return sqlite3_column_int64(stmt.get(), 0);
}

int TSqliteCursor::UpdateCell(TSqliteConnection* connection, const std::string& table, const std::string& column,
                              std::int64_t rowId, const TSqliteCell& value) {
  // Table and column are quoted identifiers; the value and rowid are bound, so no value text
  // enters the SQL.
  const std::string sql = "update " + Quoted(table) + " set " + Quoted(column) + " = ? where rowid = ?";
  sqlite3* db = connection->Handle();
  TStmt stmt = PrepareFirst(db, sql);
  switch (value.Kind) {
    case TSqliteCell::Null:
      sqlite3_bind_null(stmt.get(), 1);
      break;
    case TSqliteCell::Blob:
      sqlite3_bind_blob(stmt.get(), 1, value.Data.data(), static_cast<int>(value.Data.size()), SQLITE_TRANSIENT);
      break;
    // Integer, Float and Text cells are bound as text because Data holds their text; the column's
    // affinity then decides the stored type.
    default:
      sqlite3_bind_text(stmt.get(), 1, value.Data.data(), static_cast<int>(value.Data.size()), SQLITE_TRANSIENT);
  }
  sqlite3_bind_int64(stmt.get(), 2, rowId);
  const int rc = sqlite3_step(stmt.get());
  // sqlite3_changes gives the rows this update changed, 0 when no row has that rowid.
  stmt.reset();
  if (rc != SQLITE_DONE) Fail(db);
  return sqlite3_changes(db);
}
