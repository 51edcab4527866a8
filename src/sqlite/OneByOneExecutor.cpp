#include "sqlite/OneByOneExecutor.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstdint>

#include "engine/DataReader.h"
#include "engine/DataWriter.h"
#include "engine/TableStruct.h"
#include "infra/CodePage.h"
#include "infra/Exception.h"
#include "infra/Log.h"
#include "infra/StrUtil.h"
#include "sqlite/DBHelper.h"
#include "sqlite/DBObjectFactory.h"
#include "sqlite/SqlCreator.h"
#include "sqlite/SqliteConnection.h"
#include "sqlite/SqliteQuery.h"
#include "sqlite/SqliteTransaction.h"
#include "sqlite/UniqueKeyProbe.h"
#include "valueparse/DateFormatParser.h"

namespace {
std::string_view TrimView(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

bool IsPlainNumber(std::string_view v) {
  for (char c : v)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return false;
  return true;
}

// With these two formats the database's date text of a value shaped
// "dddd-dd-dd[ dd:dd:dd]" is the value itself: a match joins the same
// parts with the same separators, and a value that does not match stays
// as it is. Other formats and shapes go through the parser.
int IdentityDateShape(std::string_view format) {
  if (format == "yyyy-mm-dd hh24:mi:ss") return 19;
  if (format == "yyyy-mm-dd") return 10;
  return 0;
}

bool HasIdentityShape(std::string_view v, int length) {
  static constexpr std::string_view kShape = "dddd-dd-dd dd:dd:dd";
  if (static_cast<int>(v.size()) != length) return false;
  for (int i = 0; i < length; ++i) {
    char want = kShape[i];
    if (want == 'd' ? !(v[i] >= '0' && v[i] <= '9') : v[i] != want) return false;
  }
  return true;
}

bool IsNullNumberText(std::string_view v) { return v.empty() || v == "-" || v == "--" || SameText(v, "N/A"); }

// Whole text read as a number, independent of the locale.
bool ReadInt64(std::string_view s, long long& out) {
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

bool ReadDouble(std::string_view s, double& out) {
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}
}  // namespace

TOneByOneExecutor::TOneByOneExecutor() = default;
TOneByOneExecutor::~TOneByOneExecutor() = default;

void TOneByOneExecutor::SetQuery(TSqliteQuery* query) {
  FQuery = query;
  FHelper = TDBObjectFactory::CreateDBHelper(query->Connection()->ProviderName());
}

void TOneByOneExecutor::Init() {
  FDateLog.clear();
  TSqliteConnection* connection = FQuery->Connection();
  FProviderName = LowerCase(connection->ProviderName());
  FRowsPerCommit = FHelper->GetCommitCount();
  std::string unicode(Trim(connection->Option("UseUnicode")));
  FUseUnicode = SameText(unicode, "true") ||
                (!unicode.empty() && unicode != "0" && std::isdigit(static_cast<unsigned char>(unicode[0])));
  // A single-transaction run has begun its transaction (and emptied the
  // table in it); anything else still open is left over from a stopped run.
  if (!FSingleTransaction && FHelper->UseTransaction() && connection->TransactionCount() == 1 &&
      connection->InTransaction())
    connection->Rollback();
  if (FQuery->Prepared()) FQuery->Unprepare();
  FInsertQuery.reset();
  FQuery->SetAutoPrepare(false);
  const TTableStruct& s = *FCreator->TableStruct();
  const std::string loadType = LowerCase(s.LoadType);
  FTrackChanges = loadType == "update";
  FTrackInserts = loadType == "upsert";
  FLastChangedNothing = FLastInserted = false;
  FCommitted = FExecuted = 0;
  try {
    // Upsert honours the key the user named: ON CONFLICT(key) only finds
    // rows through a unique constraint of exactly the key; otherwise the
    // row is updated by key, and inserted when none matched.
    // A WITHOUT ROWID table takes that way too, so that inserted and updated
    // rows are told apart.
    if (FTrackInserts && !Trim(s.Keys).empty())
      FCreator->SetUpsertByConflict(
          TUniqueKeyProbe::CoversExactly(connection, s.TableName, std::string(Trim(s.Keys))) &&
          !TUniqueKeyProbe::IsWithoutRowid(connection, s.TableName));
    FQuery->SetSql(FCreator->GetStatement());
    // LOB columns need no special path here: SQLite binds them like any
    // value, so the statement is always prepared once.
    try {
      FQuery->Prepare();
    } catch (const ESqliteError&) {
      // A unique index of another collation than the column's is no
      // conflict target either.
      if (!FTrackInserts || !FCreator->UpsertByConflict() || Trim(s.Keys).empty()) throw;
      FCreator->SetUpsertByConflict(false);
      FQuery->SetSql(FCreator->GetStatement());
      FQuery->Prepare();
    }
    if (FCreator->UpsertByUpdate()) {
      const std::string key(Trim(s.Keys));
      if (!TUniqueKeyProbe::IsIndexed(connection, s.TableName, key))
        TLog::GetLogger("cmdline")->Info("Upsert into " + s.TableName + ": no index on " + key +
                                         ", so every record reads the whole table to find its row (slow for large "
                                         "tables). An index on it makes this fast: CREATE INDEX ... ON " +
                                         FCreator->GetQualifiedTableName() + " (" + FHelper->QuoteName(key) + ").");
      FInsertQuery = std::make_unique<TSqliteQuery>(connection);
      FInsertQuery->SetSql(FCreator->GetInsertSql());
      FInsertQuery->Prepare();
    }
    FKeyIndex = FTrackChanges || FTrackInserts ? FCreator->KeyIndex() : -1;
    if (FHelper->UseTransaction() && !FTransaction) FTransaction = std::make_unique<TSqliteTransaction>(*connection);
    size_t n = FFieldNames->size();
    FParams.assign(n, nullptr);
    FFieldTypes.assign(n, ftUnknown);
    FKinds.assign(n, bkText);
    FNullIfs.assign(n, std::string());
    FDateFormats.assign(n, std::string());
    FIdentityDateShape.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
      TSqliteParam* p = FQuery->FindParam(FCreator->GetParamName(static_cast<int>(i)));
      if (!p) throw EError("Parameter '" + FCreator->GetParamName(static_cast<int>(i)) + "' not found");
      FParams[i] = p;
      if (FInsertQuery) p->SetMirror(FInsertQuery->Handle(), FInsertQuery->ParamByName(p->Name()).Index());
      TFieldType t = FCreator->GetFieldType(static_cast<int>(i));
      FFieldTypes[i] = t;
      p->SetDataType(t);
      FNullIfs[i] = s.NullIfs.Value((*FFieldNames)[i]);
      FDateFormats[i] = s.DateFormats.Value((*FFieldNames)[i]);
      FIdentityDateShape[i] = IdentityDateShape(FDateFormats[i]);
      switch (t) {
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftAutoInc:
        case ftLargeint:
        case ftFloat:
        case ftCurrency:
        case ftBCD:
          FKinds[i] = bkNumber;
          break;
        case ftBoolean:
          FKinds[i] = bkBoolean;
          break;
        case ftDate:
        case ftTime:
        case ftDateTime:
        case ftTimeStamp:
        case ftTimeStampOffset:
          FKinds[i] = bkDate;
          break;
        case ftMemo:
        case ftFmtMemo:
        case ftOraClob:
        case ftWideMemo:
          FKinds[i] = bkTextLob;
          break;
        case ftVarBytes:
          FKinds[i] = bkVarBytes;
          break;
        case ftBlob:
        case ftGraphic:
        case ftOraBlob:
          FKinds[i] = bkBinaryLob;
          break;
        default:
          FKinds[i] = bkText;
      }
    }
  } catch (const std::exception& e) {
    RethrowSqliteWith(e, FQuery->Sql() + "\r\n" + e.what());
  }
}

void TOneByOneExecutor::SetValue(int row, int index, std::string_view text) {
  // Only the first rows' date texts can reach the log (see WriteRow).
  FLogDates = row <= 20;
  try {
    if (FLogDates) LogDate(index, text);
    Convert(index, text, FPrepared);
    // The value's own bytes live until the row is written only when the
    // loop says so; made ones are the next value's scratch.
    BindPrepared(index, FPrepared, FValuesStable && !FPrepared.Made);
  } catch (const std::exception& e) {
    RethrowSqliteWith(e, "TOneByOneExecutor.SetValue " + (*FFieldNames)[index] + "\r\n" + e.what());
  }
}

void TOneByOneExecutor::SetPreparedValue(int row, int index, std::string_view text, const TPreparedValue& value) {
  FLogDates = row <= 20;
  try {
    if (FLogDates) LogDate(index, text);
    // Prepared bytes stay in the reading side's batch until the row is written.
    BindPrepared(index, value, true);
  } catch (const std::exception& e) {
    RethrowSqliteWith(e, "TOneByOneExecutor.SetValue " + (*FFieldNames)[index] + "\r\n" + e.what());
  }
}

void TOneByOneExecutor::Prepare(int column, std::string_view value, TPreparedValue& out) {
  try {
    Convert(column, value, out);
  } catch (const std::exception& e) {
    RethrowSqliteWith(e, "TOneByOneExecutor.SetValue " + (*FFieldNames)[column] + "\r\n" + e.what());
  }
}

bool TOneByOneExecutor::IsNullFor(int index, std::string_view v) const {
  return IsNullValue(v) || (!FNullIfs[index].empty() && v == FNullIfs[index]);
}

void TOneByOneExecutor::LogDate(int index, std::string_view v) {
  if (FKinds[index] != bkDate || IsNullFor(index, v)) return;
  FDateLog.append((*FFieldNames)[index]).append("=>\"").append(TrimView(v)).append("\"    ");
}

void TOneByOneExecutor::ConvertNumber(int index, std::string_view v, TPreparedValue& out) {
  v = TrimView(v);
  if (IsNullNumberText(v)) return;
  // One look at the characters: a plain number (no brackets, no grouping)
  // needs neither the bracket search nor a second scan for its kind.
  bool plain = true;
  bool whole = true;
  for (char c : v) {
    if ((c >= '0' && c <= '9') || c == '-' || c == '+') continue;
    if (c == '.' || c == 'e' || c == 'E') {
      whole = false;
      continue;
    }
    plain = false;
    break;
  }
  // A plain number of a column already known as a plain-number column is
  // in database form as it is; everything else goes through the parser.
  std::string_view n;
  if (plain && FCreator->NumberFormatOf(index, v) == nfNormal) {
    n = v;
  } else {
    size_t open = v.find('(');
    if (open != std::string_view::npos) {
      size_t close = v.find(')', open + 1);
      v = v.substr(open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1);
    }
    if (FCreator->NumberFormatOf(index, v) == nfNormal && IsPlainNumber(v)) {
      n = v;
    } else {
      FScratch.clear();
      n = FCreator->ParseNumber(index, v, "DB", FScratch);
    }
    whole = n.find_first_of(".eE") == std::string_view::npos;
  }
  // Whole numbers stay exact as 64-bit integers, whatever the column.
  long long i = 0;
  double d = 0;
  if (whole && ReadInt64(n, i)) {
    out.Kind = TPreparedValue::pkInteger;
    out.Integer = i;
  } else if (ReadDouble(n, d)) {
    out.Kind = TPreparedValue::pkReal;
    out.Real = d;
  } else {
    throw EError("'" + std::string(n) + "' is not a valid " +
                 (FFieldTypes[index] == ftFloat || FFieldTypes[index] == ftCurrency || FFieldTypes[index] == ftBCD
                      ? "floating point value"
                      : "integer value"));
  }
}

void TOneByOneExecutor::Convert(int index, std::string_view v, TPreparedValue& out) {
  out.Made = false;
  out.Kind = TPreparedValue::pkNull;
  // A null by its kind; a text only when it is the column's NULLIF text.
  if (IsNullFor(index, v)) return;
  switch (FKinds[index]) {
    case bkTextLob:
    case bkVarBytes:
    case bkText:
      // A member the record does not have comes as a view of nothing: no
      // value, unlike an empty string.
      if (v.data() == nullptr) return;
      out.Kind = TPreparedValue::pkText;
      out.Bytes = v;
      return;
    case bkBinaryLob:
      FMade = Utf8ToAnsi(v);
      out.Kind = TPreparedValue::pkBlob;
      out.Made = true;
      out.Bytes = FMade;
      return;
    case bkNumber:
      ConvertNumber(index, v, out);
      return;
    case bkBoolean: {
      std::string_view t = TrimView(v);
      if (t.empty() || SameText(t, "N/A")) return;
      bool b = false;
      long long i = 0;
      double d = 0;
      if (SameText(t, "true") || SameText(t, "yes") || SameText(t, "y") || t == "是")
        b = true;
      else if (SameText(t, "false") || SameText(t, "no") || SameText(t, "n") || t == "否")
        b = false;
      else if (ReadInt64(t, i))
        b = i != 0;
      else if (ReadDouble(t, d))
        b = d != 0;
      out.Kind = TPreparedValue::pkInteger;
      out.Integer = b ? 1 : 0;
      return;
    }
    case bkDate: {
      std::string_view t = TrimView(v);
      if (TSqlCreator::IsEmptyDate(t)) return;
      out.Kind = TPreparedValue::pkText;
      if (FIdentityDateShape[index] && HasIdentityShape(t, FIdentityDateShape[index])) {
        out.Bytes = t;
        return;
      }
      FMade.clear();
      FCreator->TableStruct()->DateParser()->FormatValue(t, FDateFormats[index], FMade);
      out.Made = true;
      out.Bytes = FMade;
      return;
    }
  }
}

void TOneByOneExecutor::BindPrepared(int index, const TPreparedValue& value, bool keepsBytes) {
  TSqliteParam& p = *FParams[index];
  switch (value.Kind) {
    case TPreparedValue::pkNull:
      // Without a key value no row can be matched: an upsert would add the
      // record again on every run (or SQLite would number it itself).
      if (index == FKeyIndex) throw EError("no value for update key " + (*FFieldNames)[index]);
      p.Clear();
      return;
    case TPreparedValue::pkInteger:
      p.SetAsInteger(value.Integer);
      return;
    case TPreparedValue::pkReal:
      p.SetAsFloat(value.Real);
      return;
    case TPreparedValue::pkText:
      if (keepsBytes)
        p.SetAsStaticText(value.Bytes);
      else
        p.SetAsString(value.Bytes);
      return;
    case TPreparedValue::pkBlob:
      p.SetAsBlob(value.Bytes);
      return;
  }
}

void TOneByOneExecutor::RollbackQuietly() {
  std::unique_ptr<TSqliteTransaction> open = std::move(FTransaction);
  if (!open) return;
  try {
    open->Rollback();
  } catch (const std::exception& e) {
    TLog::GetLogger()->Error(std::string("TOneByOneExecutor.Rollback: ") + e.what());
  }
}

void TOneByOneExecutor::WriteRow(int row) {
  FCurrentRow = row;
  try {
    // An upsert's update leaves the last row id alone and an insert sets it;
    // a mark no real row has tells them apart (the id an earlier insert
    // left behind may be the very id the next one gets).
    constexpr std::int64_t kNoInsert = INT64_MIN;
    if (FTrackInserts && !FInsertQuery) sqlite3_set_last_insert_rowid(FQuery->Connection()->Handle(), kNoInsert);
    FQuery->Execute();
    if (FTrackChanges) FLastChangedNothing = FQuery->RowsAffected() == 0;
    if (FInsertQuery) {
      FLastInserted = FQuery->RowsAffected() == 0;
      if (FLastInserted) FInsertQuery->Execute();
    } else if (FTrackInserts) {
      FLastInserted = FQuery->LastInsertRowId() != kNoInsert;
    }
  } catch (const std::exception& e) {
    if (FCurrentRow <= 20 && !FDateLog.empty()) {
      TLog::GetLogger()->Error("In TUniDBWriter.Write, All Date: " + FDateLog);
      FDateLog.clear();
    }
    FDateLog.clear();
    const auto* db = dynamic_cast<const ESqliteError*>(&e);
    if (db && db->IsDatabaseLevel()) {
      // Not this row's fault: the open batch cannot be trusted either.
      RollbackQuietly();
      throw EDestinationFailure(FQuery->Sql() + "\r\n" + e.what(), db->Code);
    }
    RethrowSqliteWith(e, FQuery->Sql() + "\r\n" + e.what());
  }
  FDateLog.clear();
  ++FExecuted;
  if (!FHelper->UseTransaction()) {
    FCommitted = FExecuted;
  } else if (!FSingleTransaction && (row + 1) % FRowsPerCommit == 0) {
    CommitRows();
  }
}

bool TOneByOneExecutor::CommitOpenTransaction() {
  // SQLite may have rolled the transaction back itself after an error.
  if (!FTransaction || !FQuery->Connection()->InTransaction()) return false;
  try {
    FTransaction->Commit();
  } catch (const std::exception& e) {
    RollbackQuietly();
    throw EDestinationFailure("COMMIT failed, the rows since the last commit are rolled back: " + std::string(e.what()),
                              SqliteCodeOf(e));
  }
  FTransaction.reset();
  FCommitted = FExecuted;
  return true;
}

void TOneByOneExecutor::CommitRows() {
  if (!CommitOpenTransaction()) return;
  try {
    FTransaction = std::make_unique<TSqliteTransaction>(*FQuery->Connection());
  } catch (const std::exception& e) {
    throw EDestinationFailure(e.what(), SqliteCodeOf(e));
  }
}

void TOneByOneExecutor::Abort() {
  RollbackQuietly();
  FInsertQuery.reset();
  if (FQuery->Prepared()) FQuery->Unprepare();
  FDateLog.clear();
}

void TOneByOneExecutor::Finish() {
  CommitOpenTransaction();
  FTransaction.reset();
  FInsertQuery.reset();
  if (FQuery->Prepared()) FQuery->Unprepare();
  FDateLog.clear();
}
