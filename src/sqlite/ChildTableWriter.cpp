/*
 * Writes the arrays of each imported record into the child tables that hang below the record's
 * table by foreign keys. Open finds those tables, works out which parent column or the rowid feeds
 * the link, and prepares the statements. Each record needs BeginRecord, then WriteRecord right
 * after its parent row is written, then EndRecord or UndoRecord. NoteCommitted and Discard keep
 * the per-table counts in step with the caller's commits and rollbacks. An array's rows go into
 * the table named from the parent and the array's path.
 */
#include "sqlite/ChildTableWriter.h"

#include <sqlite3.h>

#include <algorithm>

#include "engine/DataWriter.h"
#include "infra/Exception.h"
#include "infra/Log.h"
#include "infra/StrUtil.h"
#include "sqlite/ChildTableFinder.h"
#include "sqlite/SqliteConnection.h"
#include "sqlite/SqliteDBHelper.h"
#include "sqlite/SqliteTableCreator.h"
#include "sqlite/UniqueKeyProbe.h"

namespace {

// At most this many rows go into one multi-row insert; the limit of 999 parameters per statement
// can lower it further.
constexpr int kMaxRowsPerInsert = 16;
constexpr int kMaxParams = 999;

// How a value is bound: numbers and booleans as numbers where the column
// holds numbers, everything else as the text the record gave.
enum TKind { kText, kInteger, kReal, kBoolean };

// The upper-cased declared type is matched in this order: "BOOLEAN" is boolean, "BIGINT" is
// integer, "DECIMAL(10,2)" is real, and "VARCHAR" or an empty type is text. A type such as "POINT"
// also counts as integer because it contains "INT".
TKind KindOfType(const std::string& declared) {
  const std::string t = UpperCase(declared);
  if (t.find("BOOL") != std::string::npos) return kBoolean;
  if (t.find("INT") != std::string::npos) return kInteger;
  if (t.find("REAL") != std::string::npos || t.find("FLOA") != std::string::npos ||
      t.find("DOUB") != std::string::npos || t.find("NUM") != std::string::npos || t.find("DEC") != std::string::npos)
    return kReal;
  return kText;
}

// Strips every byte up to and including the space from both ends, which covers tabs and line
// breaks.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// SQLITE_STATIC does not copy, so the bytes must stay alive until the statement is stepped or
// rebound. An empty view with a null data pointer binds "" rather than NULL.
int BindText(sqlite3_stmt* s, int i, std::string_view v) {
  return sqlite3_bind_text(s, i, v.data() ? v.data() : "", static_cast<int>(v.size()), SQLITE_STATIC);
}

int BindNumber(sqlite3_stmt* s, int i, const TChildCell& number) {
  return number.Number == TChildCell::kInteger ? sqlite3_bind_int64(s, i, number.Integer)
                                               : sqlite3_bind_double(s, i, number.Real);
}

// cell: the value's reading, when the record gave a number.
int Bind(sqlite3_stmt* s, int i, TKind kind, std::string_view v, const TChildCell* cell = nullptr) {
  switch (kind) {
    case kInteger:
    case kReal: {
      // A number the record already read is bound as it is. Otherwise the trimmed text is parsed:
      // empty text becomes NULL, and text that is not a number is bound in its original, untrimmed
      // form.
      if (cell && (cell->Number == TChildCell::kInteger || cell->Number == TChildCell::kReal))
        return BindNumber(s, i, *cell);
      const std::string_view t = Trimmed(v);
      if (t.empty()) return sqlite3_bind_null(s, i);
      TChildCell number;
      if (number.ReadNumber(t)) return BindNumber(s, i, number);
      return BindText(s, i, v);
    }
    case kBoolean: {
      const std::string_view t = Trimmed(v);
      // Only the exact lower-case words map to 1 and 0; anything else, "1" included, is handled as
      // it would be in an integer column.
      if (t == "true") return sqlite3_bind_int(s, i, 1);
      if (t == "false") return sqlite3_bind_int(s, i, 0);
      return Bind(s, i, kInteger, v, cell);
    }
    case kText:
      break;
  }
  return BindText(s, i, v);
}

}  // namespace

// Owns one prepared statement and its SQL. The destructor finalizes the handle, and move
// assignment swaps, so the old handle is finalized together with the moved-from object.
struct TChildTableWriter::TStatement {
  sqlite3_stmt* Handle = nullptr;
  std::string Sql;
  TStatement() = default;
  TStatement(TStatement&& o) noexcept : Handle(o.Handle), Sql(std::move(o.Sql)) { o.Handle = nullptr; }
  TStatement& operator=(TStatement&& o) noexcept {
    std::swap(Handle, o.Handle);
    std::swap(Sql, o.Sql);
    return *this;
  }
  TStatement(const TStatement&) = delete;
  TStatement& operator=(const TStatement&) = delete;
  ~TStatement() { sqlite3_finalize(Handle); }
};

// One entry per child table, in the finder's breadth-first order, so a table's Parent index is
// always smaller than its own.
struct TChildTableWriter::TTable {
  std::string Name;
  std::string Link;       // the column holding the parent's key
  std::string Reference;  // the parent column it refers to (empty: the key)
  int Parent = -1;        // index in FTables; -1: the record's table
  int Depth = 1;
  std::vector<std::string> Fields;  // filled by the insert, after the link and _index
  std::vector<TKind> Kinds;
  TKind LinkKind = kText;
  bool HasIndex = false;
  // Inserts of 1, 2, ... rows at once (made when first needed): a table
  // below which no table hangs takes a record's rows in one statement.
  std::vector<TStatement> Inserts;
  std::string InsertHead;  // "insert into ... (...) values "
  int RowParams = 0;       // parameters of one row
  int MaxRows = 1;
  bool IsParent = false;
  TStatement Delete;
  // Per column of the record's table: the insert's parameter (0: none).
  std::vector<int> ParamOfColumn;
  // Written counts rows of records that have ended; Committed is the part of it the caller has
  // reported as committed, and Counts shows only that part.
  std::int64_t Written = 0;
  std::int64_t Committed = 0;
};

TChildTableWriter::TChildTableWriter(TSqliteConnection* connection, TParent parent)
    : FConnection(connection), FParent(std::move(parent)) {}

TChildTableWriter::~TChildTableWriter() = default;

// Example: parent "orders" and path "items/tags" give "orders_items_tags" before normalization.
std::string TChildTableWriter::TableName(const std::string& parent, std::string_view path) {
  std::string name = parent + "_" + std::string(path);
  std::replace(name.begin(), name.end(), '/', '_');
  TSqliteTableCreator creator;
  return creator.NormalizeTableName(name);
}

// The failing statement's text goes into the error, so the message shows which SQL was refused.
TChildTableWriter::TStatement TChildTableWriter::Prepare(const std::string& sql) {
  TStatement s;
  s.Sql = sql;
  if (sqlite3_prepare_v2(FConnection->Handle(), sql.c_str(), -1, &s.Handle, nullptr) != SQLITE_OK)
    throw ESqliteError(sql + "\r\n" + sqlite3_errmsg(FConnection->Handle()),
                       sqlite3_extended_errcode(FConnection->Handle()));
  return s;
}

// Steps past any result rows and always resets, so the statement is ready for its next use; only
// SQLITE_DONE counts as success.
bool TChildTableWriter::TryStep(TStatement& s) {
  int rc = sqlite3_step(s.Handle);
  while (rc == SQLITE_ROW) rc = sqlite3_step(s.Handle);
  sqlite3_reset(s.Handle);
  return rc == SQLITE_DONE;
}

void TChildTableWriter::Fail(const std::string& what) {
  sqlite3* db = FConnection->Handle();
  ESqliteError error(what + ": " + sqlite3_errmsg(db), sqlite3_extended_errcode(db));
  // Without a savepoint only the whole transaction can take the row back.
  if (!FRecordSavepoint && FRecordWrote)
    throw EDestinationFailure(std::string(error.what()) + " (the rows since the last commit are rolled back)",
                              error.Code);
  // Errors of the database itself, as IsDatabaseLevel judges them, become EDestinationFailure; any
  // other error is thrown as the SQLite error.
  if (error.IsDatabaseLevel()) throw EDestinationFailure(std::string(error.what()), error.Code);
  throw error;
}

// Whether an insert into the table could be refused: a constraint, a
// trigger, a generated column, a virtual table. Errs on the side of yes.
bool TChildTableWriter::MayRefuseRows(const std::string& schema, const std::string& table) {
  TSqliteDBHelper helper;
  const std::string master = helper.QuoteName(schema) + ".sqlite_master";
  auto any = [&](const std::string& sql) {
    TStatement s = Prepare(sql);
    sqlite3_bind_text(s.Handle, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s.Handle, 2, schema.c_str(), -1, SQLITE_TRANSIENT);
    return sqlite3_step(s.Handle) == SQLITE_ROW;
  };
  // Counts as a refusal risk: any trigger on the table; CHECK, STRICT or VIRTUAL in its SQL, or no
  // SQL at all; a NOT NULL or hidden column; or a unique index. The text search can also match
  // these words inside names.
  return any("select 1 from " + master + " where type = 'trigger' and tbl_name = ?1 collate nocase") ||
         any("select 1 from " + master +
             " where type = 'table' and name = ?1 collate nocase and (sql is null or upper(sql) like '%CHECK%'"
             " or upper(sql) like '%STRICT%' or upper(sql) like '%VIRTUAL%')") ||
         any("select 1 from pragma_table_xinfo(?1, ?2) where \"notnull\" or hidden") ||
         any("select 1 from pragma_index_list(?1, ?2) where \"unique\"");
}

void TChildTableWriter::Step(TStatement& s, const std::string& what) {
  if (!TryStep(s)) Fail(what);
}

void TChildTableWriter::Open() {
  TSqliteDBHelper helper;
  const std::string schema = FParent.Schema.empty() ? std::string("main") : FParent.Schema;
  // One statement serves every table; readColumns rebinds and resets it after each use.
  TStatement columns = Prepare("select name, type, pk from pragma_table_info(?1, ?2)");
  auto readColumns = [&](const std::string& table, std::vector<std::string>& names, std::vector<std::string>& types,
                         std::string& integerKey) {
    sqlite3_bind_text(columns.Handle, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(columns.Handle, 2, schema.c_str(), -1, SQLITE_TRANSIENT);
    int keys = 0;
    std::string key, keyType;
    while (sqlite3_step(columns.Handle) == SQLITE_ROW) {
      const char* n = reinterpret_cast<const char*>(sqlite3_column_text(columns.Handle, 0));
      const char* t = reinterpret_cast<const char*>(sqlite3_column_text(columns.Handle, 1));
      names.emplace_back(n ? n : "");
      types.emplace_back(t ? t : "");
      if (sqlite3_column_int(columns.Handle, 2) > 0) {
        ++keys;
        key = names.back();
        keyType = types.back();
      }
    }
    sqlite3_reset(columns.Handle);
    // A lone INTEGER key is the rowid itself.
    integerKey = keys == 1 && SameText(keyType, "INTEGER") ? key : std::string();
    // Gives a key only when the table has exactly one primary key column; a composite key gives
    // "", so no default reference.
    return keys == 1 ? key : std::string();
  };

  // Children of the parent, then theirs, breadth first.
  FTables.clear();
  for (const TChildTableLink& l : TChildTableFinder::Find(*FConnection, schema, FParent.Table)) {
    TTable t;
    t.Name = l.Name;
    t.Link = l.Link;
    t.Reference = l.Reference;
    t.Parent = l.Parent;
    t.Depth = l.Depth;
    FTables.push_back(std::move(t));
  }

  // What the record's row gives its children: a column's value, or its rowid.
  std::vector<std::string> parentNames, parentTypes;
  std::string parentIntegerKey;
  const std::string parentKey = readColumns(FParent.Table, parentNames, parentTypes, parentIntegerKey);
  auto columnOf = [&](const std::string& name) {
    for (std::size_t i = 0; i < FParent.Columns.size(); ++i)
      if (SameText(FParent.Columns[i], name)) return static_cast<int>(i);
    return -1;
  };
  bool linkSet = false;
  // Only the direct children decide the link. They must all refer to the same parent column, and
  // that column must be one the import fills, or they must all refer to the rowid (column -1).
  // Example: a child referring to an INTEGER PRIMARY KEY id refers to the rowid, so FLinkColumn
  // stays -1.
  for (const TTable& t : FTables) {
    if (t.Parent >= 0) continue;
    const std::string reference = t.Reference.empty() ? parentKey : t.Reference;
    int column = -1;
    if (!reference.empty() && !SameText(reference, parentIntegerKey)) {
      column = columnOf(reference);
      if (column < 0)
        throw EError("Child Tables: table " + t.Name + " refers to column " + reference + " of table " + FParent.Table +
                     ", which this import does not fill.");
    }
    if (linkSet && column != FLinkColumn)
      throw EError("Child Tables: the child tables of " + FParent.Table + " refer to different columns of it.");
    FLinkColumn = column;
    linkSet = true;
  }
  // When rows are updated by key and the children link by rowid, no insert supplies the parent's
  // rowid, so it is looked up from the record's key value.
  FKeyColumn = FParent.UpdatesRows && !FParent.Key.empty() ? columnOf(FParent.Key) : -1;
  if (FParent.UpdatesRows && FLinkColumn < 0 && FKeyColumn >= 0 && !FTables.empty()) {
    TSqliteDBHelper h;
    FRowidByKey =
        std::make_unique<TStatement>(Prepare("select rowid from " + h.GetQualifiedName(FParent.Schema, FParent.Table) +
                                             " where " + h.QuoteName(FParent.Key) + " = ?1"));
  }

  // The statements of each child table.
  for (TTable& t : FTables) {
    std::vector<std::string> names, types;
    std::string integerKey;
    readColumns(t.Name, names, types, integerKey);
    std::string fields = helper.QuoteName(t.Link);
    int param = 1;
    // The link is bound separately as the first parameter, and a lone INTEGER key is left for
    // SQLite to assign. _index, when present, takes the second parameter, so fields start at
    // parameter 2 or 3.
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (SameText(names[i], t.Link)) {
        t.LinkKind = KindOfType(types[i]);
        continue;
      }
      if (!integerKey.empty() && SameText(names[i], integerKey)) continue;
      if (names[i] == "_index") {
        t.HasIndex = true;
        continue;
      }
      t.Fields.push_back(names[i]);
      t.Kinds.push_back(KindOfType(types[i]));
    }
    if (t.HasIndex) {
      fields += ", " + helper.QuoteName("_index");
      ++param;
    }
    for (const std::string& f : t.Fields) {
      fields += ", " + helper.QuoteName(f);
      ++param;
    }
    t.InsertHead = "insert into " + helper.GetQualifiedName(FParent.Schema, t.Name) + " (" + fields + ") values ";
    t.RowParams = param;
    // Rows are numbered through their rowids only where a table hangs below.
    t.IsParent = std::any_of(FTables.begin(), FTables.end(),
                             [&](const TTable& c) { return c.Parent == static_cast<int>(&t - FTables.data()); });
    // Example: a leaf table with a link, _index and 98 fields has 100 parameters per row, and
    // 999/100 gives 9 rows per insert; with 40 parameters, 24 is clamped to 16.
    t.MaxRows = t.IsParent ? 1 : std::clamp(kMaxParams / std::max(param, 1), 1, kMaxRowsPerInsert);
    t.Inserts.clear();
    // One slot per row count; InsertOf prepares each slot the first time it is used.
    t.Inserts.resize(static_cast<std::size_t>(t.MaxRows));
    // Update and Upsert replace a row's children: those below a child
    // table go with its rows.
    if (FParent.UpdatesRows) {
      // From the top: link in (select rowid from parent where ...).
      std::string condition;
      std::vector<int> chain;
      // Walks from this table up to a direct child of the record's table, then builds the
      // condition from the top down. Example: for C below B below A, the delete is on C where link
      // in (select rowid from B where link in (select rowid from A where link = ?1)).
      for (int p = static_cast<int>(&t - FTables.data()); p >= 0; p = FTables[static_cast<std::size_t>(p)].Parent)
        chain.push_back(p);
      for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const TTable& c = FTables[static_cast<std::size_t>(*it)];
        if (condition.empty()) {
          condition = helper.QuoteName(c.Link) + " = ?1";
        } else {
          const TTable& up = FTables[static_cast<std::size_t>(c.Parent)];
          condition = helper.QuoteName(c.Link) + " in (select rowid from " +
                      helper.GetQualifiedName(FParent.Schema, up.Name) + " where " + condition + ")";
        }
      }
      t.Delete = Prepare("delete from " + helper.GetQualifiedName(FParent.Schema, t.Name) + " where " + condition);
      if (!TUniqueKeyProbe::IsIndexed(FConnection, t.Name, t.Link))
        TLog::GetLogger("cmdline")->Info("Child table " + t.Name + ": no index on " + t.Link +
                                         ", so every record reads the whole table to replace its rows (slow for "
                                         "large tables). An index on it makes this fast: CREATE INDEX ... ON " +
                                         helper.QuoteName(t.Name) + " (" + helper.QuoteName(t.Link) + ").");
    }
  }
  // Every record gets a savepoint when rows are replaced, when foreign keys are enforced, or when
  // any child table may refuse an insert; in each case a row could fail after others of the same
  // record were written.
  FSavepointAlways = FParent.UpdatesRows;
  {
    TStatement keys = Prepare("pragma foreign_keys");
    if (sqlite3_step(keys.Handle) == SQLITE_ROW && sqlite3_column_int(keys.Handle, 0)) FSavepointAlways = true;
  }
  for (const TTable& t : FTables)
    if (!FSavepointAlways && MayRefuseRows(schema, t.Name)) FSavepointAlways = true;
  // Half of SQLite's current maximum length for a string or blob; NeedsSavepoint uses it to decide
  // whether a record is large.
  FLargeRecord = static_cast<std::size_t>(sqlite3_limit(FConnection->Handle(), SQLITE_LIMIT_LENGTH, -1)) / 2;
  FSavepoint = std::make_unique<TStatement>(Prepare("savepoint ferrolune_record"));
  FRelease = std::make_unique<TStatement>(Prepare("release ferrolune_record"));
  FRollbackTo = std::make_unique<TStatement>(Prepare("rollback to ferrolune_record"));
  // FPending holds the current record's row counts per table until EndRecord adds them to Written.
  FPending.assign(FTables.size(), 0);
  FMappedGeneration = 0;
}

// Deletes in reverse breadth-first order, so deeper tables are emptied before the tables they
// refer to.
void TChildTableWriter::EmptyAll() {
  TSqliteDBHelper helper;
  for (auto it = FTables.rbegin(); it != FTables.rend(); ++it) {
    TStatement s = Prepare("delete from " + helper.GetQualifiedName(FParent.Schema, it->Name));
    Step(s, "Child table " + it->Name);
  }
}

bool TChildTableWriter::NeedsSavepoint(const TChildRecord& record) {
  // A row holds at most the record's text, a header byte or nine per value
  // and the link and index.
  if (record.Text.size() + 16 * record.Cells.size() + 64 >= FLargeRecord) return true;
  // An array without a table is refused once its parent is written.
  for (std::size_t r = 0; r < record.Tables.size(); ++r)
    if (!record.Tables[r].Rows.empty() && TableFor(record, static_cast<int>(r)) < 0) return true;
  return false;
}

void TChildTableWriter::BeginRecord(const TChildRecord* record) {
  // Must run before WriteRecord. It clears the pending counts and opens the savepoint when this
  // record needs one; a null record decides by FSavepointAlways alone.
  std::fill(FPending.begin(), FPending.end(), 0);
  FRecordWrote = false;
  FRecordSavepoint = FSavepointAlways || (record && NeedsSavepoint(*record));
  if (FRecordSavepoint && !TryStep(*FSavepoint)) Fail("Child Tables: savepoint");
}

void TChildTableWriter::EndRecord() {
  // Releasing keeps the record's rows in the enclosing transaction; only after that do the pending
  // counts join Written.
  if (FRecordSavepoint && !TryStep(*FRelease)) Fail("Child Tables: release");
  for (std::size_t i = 0; i < FTables.size(); ++i) FTables[i].Written += FPending[i];
  std::fill(FPending.begin(), FPending.end(), 0);
}

void TChildTableWriter::UndoRecord() {
  std::fill(FPending.begin(), FPending.end(), 0);
  // After a failure of the database itself the transaction may be gone,
  // and with it every row since the last commit, whoever wrote them.
  if (!FConnection->InTransaction()) {
    Discard(false);
    return;
  }
  // With a savepoint, only this record's rows are rolled back and the savepoint is released.
  // Without one, written rows can only go by rolling back the whole transaction, which also loses
  // earlier uncommitted records, so the counts fall back to Committed.
  if (FRecordSavepoint) {
    sqlite3_step(FRollbackTo->Handle);
    sqlite3_reset(FRollbackTo->Handle);
    sqlite3_step(FRelease->Handle);
    sqlite3_reset(FRelease->Handle);
  } else if (FRecordWrote) {
    try {
      FConnection->Rollback();
    } catch (const std::exception& e) {
      TLog::GetLogger()->Error(std::string("Child Tables: rollback: ") + e.what());
    }
    Discard(false);
  }
}

// Runs after the caller commits, so Counts reports rows that are in the database.
void TChildTableWriter::NoteCommitted() {
  for (TTable& t : FTables) t.Committed = t.Written;
}

void TChildTableWriter::Discard(bool all) {
  // all resets both counts to zero; otherwise Written drops back to Committed after a rollback.
  for (TTable& t : FTables) t.Written = t.Committed = all ? 0 : t.Committed;
}

std::vector<TTableRowCount> TChildTableWriter::Counts() const {
  // The record's table comes first, with -1 as its count; the others report committed rows.
  std::vector<TTableRowCount> out = {{FParent.Table, -1}};
  for (const TTable& t : FTables) out.push_back({t.Name, t.Committed});
  return out;
}

std::vector<std::string> TChildTableWriter::TableNames() const {
  std::vector<std::string> out;
  for (const TTable& t : FTables) out.push_back(t.Name);
  return out;
}

int TChildTableWriter::TableFor(const TChildRecord& record, int recordTable) {
  // Another reader (the next file of a folder) numbers its tables and
  // columns its own way.
  if (FMappedGeneration != record.Generation) {
    FMappedGeneration = record.Generation;
    FTableOfRecordTable.clear();
    for (TTable& t : FTables) t.ParamOfColumn.clear();
  }
  // Maps record tables in order up to the one asked for, caching -1 for an array with no matching
  // table; when several tables match the name without regard to case, the last one wins.
  while (static_cast<int>(FTableOfRecordTable.size()) <= recordTable) {
    const TChildTable& rt = record.Tables[FTableOfRecordTable.size()];
    const std::string name = TableName(FParent.Table, rt.Path);
    int found = -1;
    for (std::size_t i = 0; i < FTables.size(); ++i)
      if (SameText(FTables[i].Name, name)) found = static_cast<int>(i);
    FTableOfRecordTable.push_back(found);
  }
  return FTableOfRecordTable[static_cast<std::size_t>(recordTable)];
}

// Example: 2 rows with RowParams 3 give "... values (?1,?2,?3),(?4,?5,?6)"; row j uses parameters
// from j*RowParams+1 onwards.
TChildTableWriter::TStatement& TChildTableWriter::InsertOf(TTable& t, int rows) {
  TStatement& s = t.Inserts[static_cast<std::size_t>(rows - 1)];
  if (s.Handle) return s;
  std::string sql = t.InsertHead;
  for (int j = 0; j < rows; ++j) {
    sql += j ? ",(" : "(";
    for (int p = 1; p <= t.RowParams; ++p) sql += (p > 1 ? ",?" : "?") + std::to_string(j * t.RowParams + p);
    sql += ")";
  }
  s = Prepare(sql);
  return s;
}

void TChildTableWriter::MapColumns(TTable& t, const std::vector<std::string>& columns) {
  // Columns are mapped once per generation, and the map grows when a record brings new columns.
  if (t.ParamOfColumn.size() >= columns.size()) return;
  TSqliteTableCreator creator;
  while (t.ParamOfColumn.size() < columns.size()) {
    const std::string& member = columns[t.ParamOfColumn.size()];
    const std::string normal = creator.NormalizeFieldName(member);
    int param = 0;
    // Tries an exact case-insensitive match on the member name first, then on its normalized field
    // name. A match on field f gives parameter f+2, or f+3 when _index takes parameter 2; 0 leaves
    // the member out.
    for (int pass = 0; pass < 2 && param == 0; ++pass)
      for (std::size_t f = 0; f < t.Fields.size(); ++f)
        if (SameText(t.Fields[f], pass == 0 ? member : normal)) {
          param = static_cast<int>(f) + (t.HasIndex ? 3 : 2);
          break;
        }
    if (param == 0)
      TLog::GetLogger()->Info("Child table " + t.Name + " has no field for the member " + member + ": left out.");
    t.ParamOfColumn.push_back(param);
  }
}

void TChildTableWriter::DeleteChildren(std::string_view value, std::int64_t rowid, bool byRowid) {
  for (auto it = FTables.rbegin(); it != FTables.rend(); ++it) {
    // Each chain of conditions starts at the record's row.
    sqlite3_stmt* s = it->Delete.Handle;
    const TTable* top = &*it;
    while (top->Parent >= 0) top = &FTables[static_cast<std::size_t>(top->Parent)];
    // Every delete's ?1 is the record's row: its rowid, or the link value bound with the kind of
    // the top table's link column.
    if (byRowid)
      sqlite3_bind_int64(s, 1, rowid);
    else
      Bind(s, 1, top->LinkKind, value);
    if (!TryStep(it->Delete)) Fail("Child table " + it->Name);
  }
}

void TChildTableWriter::WriteRecord(const TChildRecord& record, std::string_view value) {
  sqlite3* db = FConnection->Handle();
  // Without a link column the children refer to the parent's rowid. When updating, it is looked up
  // by key; otherwise it is the last inserted rowid, which must belong to the parent row just
  // written.
  const bool byRowid = FLinkColumn < 0;
  std::int64_t rowid = 0;
  if (byRowid) {
    if (FRowidByKey) {
      Bind(FRowidByKey->Handle, 1, kText, value);
      // When no parent row matches the key, the rowid is 0.
      rowid = sqlite3_step(FRowidByKey->Handle) == SQLITE_ROW ? sqlite3_column_int64(FRowidByKey->Handle, 0) : 0;
      sqlite3_reset(FRowidByKey->Handle);
    } else {
      rowid = sqlite3_last_insert_rowid(db);
    }
  }
  // Set before anything is written, so that Fail and UndoRecord know this record may have rows in
  // the transaction.
  FRecordWrote = true;
  if (FParent.UpdatesRows) DeleteChildren(value, rowid, byRowid);
  // FRowIds[r] keeps the rowids just inserted for record table r, so rows of a nested array can
  // reach their parent row through ParentRow. The parent array must therefore come before the
  // nested one in record.Tables.
  if (FRowIds.size() < record.Tables.size()) FRowIds.resize(record.Tables.size());
  for (std::size_t r = 0; r < record.Tables.size(); ++r) {
    const TChildTable& rt = record.Tables[r];
    std::vector<std::int64_t>& ids = FRowIds[r];
    ids.clear();
    if (rt.Rows.empty()) continue;
    const int ti = TableFor(record, static_cast<int>(r));
    if (ti < 0)
      throw EError("Child Tables: there is no table " + TableName(FParent.Table, rt.Path) + " for the array " +
                   rt.Path + " (with a foreign key to " +
                   (rt.Parent < 0 ? FParent.Table
                                  : TableName(FParent.Table, record.Tables[static_cast<std::size_t>(rt.Parent)].Path)) +
                   ").");
    TTable& t = FTables[static_cast<std::size_t>(ti)];
    MapColumns(t, rt.Columns);
    const std::vector<std::int64_t>* parentIds =
        rt.Parent >= 0 ? &FRowIds[static_cast<std::size_t>(rt.Parent)] : nullptr;
    const int firstField = t.HasIndex ? 3 : 2;
    const std::size_t n = rt.Rows.size();
    // Rows go in chunks of up to MaxRows; a parent table's MaxRows of 1 lets each row's rowid be
    // read right after its insert.
    for (std::size_t start = 0; start < n;) {
      const int k = static_cast<int>(std::min<std::size_t>(n - start, static_cast<std::size_t>(t.MaxRows)));
      TStatement& st = InsertOf(t, k);
      sqlite3_stmt* s = st.Handle;
      // Clearing the bindings makes unset parameters, such as members a row lacks, insert NULL.
      sqlite3_clear_bindings(s);
      for (int j = 0; j < k; ++j) {
        const TChildRow& row = rt.Rows[start + static_cast<std::size_t>(j)];
        const int base = j * t.RowParams;
        if (parentIds)
          sqlite3_bind_int64(s, base + 1, (*parentIds)[static_cast<std::size_t>(row.ParentRow)]);
        else if (byRowid)
          sqlite3_bind_int64(s, base + 1, rowid);
        else
          Bind(s, base + 1, t.LinkKind, value);
        if (t.HasIndex) sqlite3_bind_int(s, base + 2, row.Index);
        for (std::uint32_t c = row.FirstCell; c < row.FirstCell + row.CellCount; ++c) {
          const TChildCell& cell = record.Cells[c];
          const int param = t.ParamOfColumn[cell.Column];
          // Cells mapped to no field, or marked null, stay NULL; Kinds is indexed from the first
          // field parameter.
          if (param == 0 || cell.Null) continue;
          Bind(s, base + param, t.Kinds[static_cast<std::size_t>(param - firstField)], record.Value(cell), &cell);
        }
      }
      if (!TryStep(st)) {
        // The error names the span of _index values in the failing chunk, such as "_index 3 to 7".
        const int first = rt.Rows[start].Index, last = rt.Rows[start + static_cast<std::size_t>(k) - 1].Index;
        Fail("Child table " + t.Name + " (" + rt.Path + ", _index " + std::to_string(first) +
             (last != first ? " to " + std::to_string(last) : std::string()) + ")");
      }
      // Only parent tables record rowids, one per row, in row order.
      if (t.IsParent) ids.push_back(sqlite3_last_insert_rowid(db));
      // The rows stay pending until EndRecord, so an undone record never reaches Written.
      FPending[static_cast<std::size_t>(ti)] += k;
      start += static_cast<std::size_t>(k);
    }
  }
}
