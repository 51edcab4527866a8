/*
 * Builds the SQL text that loads rows into a destination table described by a TTableStruct: an
 * insert, an update by key, or an upsert. The upsert is either the helper's conflict statement or
 * an update paired with a separate insert. SetTableStruct must come first, because it picks the
 * helper that quotes names and wraps parameters. Prepare, which GetStatement calls itself, names
 * parameters p1..pN by column position, sorts columns into date, number and LOB lists, and builds
 * one value expression per column. Number formats are classified per column from the first value
 * seen. BindLiteral writes one value straight into statement text, following the same null, date
 * and number rules.
 */
#include "sqlite/SqlCreator.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "engine/DataReader.h"
#include "engine/TableStruct.h"
#include "infra/Exception.h"
#include "infra/Log.h"
#include "infra/StrUtil.h"
#include "sqlite/DBHelper.h"
#include "sqlite/DBObjectFactory.h"
#include "sqlite/SqlScan.h"
#include "valueparse/DateFormatParser.h"

namespace {
void ReplaceEvery(std::string& s, std::string_view from, std::string_view to) {
  // The search continues after the inserted text, so a replacement containing the searched text
  // (e.g. "'" to "''") is not scanned again.
  for (size_t p = 0; (p = s.find(from, p)) != std::string::npos; p += to.size()) s.replace(p, from.size(), to);
}

// A plain SQL number: sign, digits, one point, exponent.
bool IsNumericLiteral(std::string_view s) {
  // For example, "-1.5e3", ".5" and "5." pass, while "1e", "1,5", "." and "" fail.
  size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  size_t digits = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    size_t exp = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++exp;
    if (exp == 0) return false;
  }
  return i == s.size();
}

// Numbers in SQL text take "." whatever the user's locale writes, so
// literals use the database rules too (with a decimal comma the locale
// rules would split one value into two).
constexpr std::string_view kLiteralTarget = "DB";

// A NUL inside a value would end the script for every reader that takes
// it as C text; it is written as char(0), joined to the rest.
std::string QuoteLiteral(std::string_view text) {
  // For example, a'b becomes 'a''b', and a value holding a NUL between a and b becomes
  // ('a'||char(0)||'b').
  const bool hasNul = text.find('\0') != std::string_view::npos;
  std::string out = hasNul ? "('" : "'";
  for (char c : text) {
    if (c == '\0') {
      out += "'||char(0)||'";
      continue;
    }
    if (c == '\'') out.push_back('\'');
    out.push_back(c);
  }
  out += hasNul ? "')" : "'";
  return out;
}
}  // namespace

TSqlCreator::TSqlCreator() = default;
TSqlCreator::~TSqlCreator() = default;

void TSqlCreator::SetTableStruct(TTableStruct* tableStruct) {
  // The helper follows the struct's database type; every method that quotes names or builds
  // expressions needs it.
  FTableStruct = tableStruct;
  FHelper = TDBObjectFactory::CreateDBHelper(tableStruct->DBType());
}

bool TSqlCreator::IsDateTimeType(TFieldType t) {
  return t == ftDate || t == ftTime || t == ftDateTime || t == ftTimeStamp || t == ftTimeStampOffset;
}

bool TSqlCreator::IsNumberType(TFieldType t) { return IsNumberFieldType(t); }

bool TSqlCreator::IsBinaryLobType(TFieldType t) {
  // VarBytes counts as a binary LOB here, so it lands in the LOB list and sets FBinaryLob.
  return t == ftVarBytes || t == ftBlob || t == ftGraphic || t == ftOraBlob;
}

bool TSqlCreator::IsTextLobType(TFieldType t) {
  return t == ftMemo || t == ftFmtMemo || t == ftOraClob || t == ftWideMemo;
}

std::vector<std::string> TSqlCreator::MakeParamNames(const std::vector<std::string>& fields) {
  // The characters listed here and spaces become underscores, CR and LF are dropped, and
  // everything from the first "/" is cut. The name is capped at 28 UTF-8 characters and then
  // suffixed "_0". For example, "Order Date" becomes "p_Order_Date_0". A name already taken,
  // compared case-insensitively, is rebuilt with a three-digit counter suffix.
  static const std::string_view kReplaced = ".-:\"\\?|`~!@#$%^&*()[]<>'";
  std::vector<std::string> names;
  for (const std::string& field : fields) {
    std::string n;
    for (char c : field) {
      if (c == '\r' || c == '\n') continue;
      n.push_back(c == ' ' || kReplaced.find(c) != std::string_view::npos ? '_' : c);
    }
    size_t slash = n.find('/');
    if (slash != std::string::npos) n.erase(slash);
    n = std::string(Utf8Left("p_" + n, 28)) + "_0";
    auto taken = [&](const std::string& s) {
      return std::any_of(names.begin(), names.end(), [&](const std::string& o) { return SameText(o, s); });
    };
    while (taken(n)) {
      std::string head(Utf8Left(n, 26));
      std::string_view tail = std::string_view(n).substr(head.size());
      int counter = 1;
      if (tail.size() > 1 && tail[0] == '_') {
        std::string_view digits = tail.substr(1);
        int v = 0;
        auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
        if (ec == std::errc() && p == digits.data() + digits.size()) counter = v + 1;
      }
      char buf[16];
      std::snprintf(buf, sizeof buf, "_%03d", counter);
      n = head + buf;
    }
    names.push_back(n);
  }
  return names;
}

bool TSqlCreator::InList(const std::vector<std::string>& list, std::string_view name) const {
  // Column names match case-insensitively throughout.
  return std::any_of(list.begin(), list.end(), [&](const std::string& s) { return SameText(s, name); });
}

void TSqlCreator::ClassifyFields() {
  FDateTimeFields.clear();
  FNumberFields.clear();
  FLobFields.clear();
  FBinaryLob = false;
  const TTableStruct& s = *FTableStruct;
  // Without field types, the date list comes from the date-format names and the number list from
  // SetNumberFields, else from the struct's NumberColumns. The LOB list stays empty.
  if (s.FieldTypes.empty()) {
    FDateTimeFields = s.DateFormats.Names();
    FNumberFields = FOutsideNumberFields.empty() ? s.NumberColumns : FOutsideNumberFields;
    return;
  }
  // Each column lands in at most one list, and date types are checked first.
  for (const std::string& f : s.ColumnNames) {
    TFieldType t = s.FieldTypeOf(f);
    if (IsDateTimeType(t)) {
      FDateTimeFields.push_back(f);
    } else if (IsNumberType(t)) {
      FNumberFields.push_back(f);
    } else if (IsBinaryLobType(t) || IsTextLobType(t)) {
      FLobFields.push_back(f);
      if (IsBinaryLobType(t)) FBinaryLob = true;
    }
  }
}

void TSqlCreator::BuildValueExpressions() {
  FValueExpressions.clear();
  const TTableStruct& s = *FTableStruct;
  // One expression per column, in ColumnNames order, which is also the order of FParamNames. A
  // column with no known database type gets a bare ":pN".
  for (size_t i = 0; i < s.ColumnNames.size(); ++i) {
    const std::string& f = s.ColumnNames[i];
    const std::string& p = FParamNames[i];
    if (!s.AllFieldDBTypes.Contains(f))
      FValueExpressions.push_back(":" + p);
    else if (InList(FLobFields, f))
      FValueExpressions.push_back(FHelper->GetLobParam(p, s.AllFieldDBTypes.Value(f)));
    else
      FValueExpressions.push_back(FHelper->GetValueParam(p, s.AllFieldDBTypes.Value(f)));
  }
}

void TSqlCreator::Prepare() {
  // Reset so date parsing starts afresh for each statement.
  if (FTableStruct->DateParser()) FTableStruct->DateParser()->Reset();
  // Parameters are named by position: a name made from a column name may
  // hold characters (";", ",", "=", a tab) that end the name or the
  // statement early.
  FParamNames.clear();
  for (size_t i = 0; i < FTableStruct->ColumnNames.size(); ++i) FParamNames.push_back("p" + std::to_string(i + 1));
  ClassifyFields();
  // Every column starts unclassified, so its next value seen decides its number format.
  FNumberFormats.assign(FTableStruct->ColumnNames.size(), nfUndefined);
  BuildValueExpressions();
}

std::string TSqlCreator::GetStatement() {
  // Prepare runs again on each call, which clears the cached number formats. Any load type other
  // than update or upsert gives an insert.
  Prepare();
  std::string loadType = LowerCase(FTableStruct->LoadType);
  if (loadType == "update") return GetUpdateSql();
  if (loadType == "upsert") {
    // A key given but not among the columns is an error. An empty key goes to the helper's upsert
    // with that empty key.
    if (!Trim(FTableStruct->Keys).empty() && KeyIndex() < 0)
      throw EError("TSqlCreator.GetStatement: the update key \"" + FTableStruct->Keys +
                   "\" is not one of the destination fields, so no row can be matched.");
    if (UpsertByUpdate()) {
      // With the key as the only field the UPDATE sets the key to itself:
      // still a statement whose change count tells whether the row exists.
      if (FTableStruct->ColumnNames.size() == 1) {
        // For example, with the single column id, the statement sets id to :p1 where id equals
        // :p1.
        const std::string assign = FHelper->QuoteName(FTableStruct->ColumnNames[0]) + "=" + FValueExpressions[0];
        return "update " + GetQualifiedTableName() + " set " + assign + "\r\nwhere " + assign + " ";
      }
      return GetUpdateSql();
    }
    return FHelper->GetUpsertSql(FTableStruct->Schema, FTableStruct->TableName, FValueExpressions,
                                 FTableStruct->ColumnNames, FTableStruct->Keys);
  }
  return GetInsertSql();
}

bool TSqlCreator::UpsertByUpdate() const {
  // True when the conflict form is off, the load type is upsert, and the key names a column. The
  // caller then inserts with GetInsertSql when no row changed.
  return !FUpsertByConflict && LowerCase(FTableStruct->LoadType) == "upsert" && KeyIndex() >= 0;
}

int TSqlCreator::KeyIndex() const {
  // The whole trimmed Keys text is one column name, so " ID " matches column id, while "a,b"
  // matches only a column literally named so.
  const std::string_view key = Trim(FTableStruct->Keys);
  if (key.empty()) return -1;
  for (size_t i = 0; i < FTableStruct->ColumnNames.size(); ++i)
    if (SameText(FTableStruct->ColumnNames[i], key)) return static_cast<int>(i);
  return -1;
}

std::string TSqlCreator::GetInsertWhenUnchangedSql() {
  // Inserts only when the statement run just before on the connection changed no row, using
  // SQLite's changes().
  std::string values;
  for (size_t i = 0; i < FValueExpressions.size(); ++i) values += (i ? "," : "") + FValueExpressions[i];
  return "insert into " + GetQualifiedTableName() + " (" + FHelper->QuoteNames(FTableStruct->ColumnNames) +
         ") \r\n  select " + values + " where changes() = 0 ";
}

std::string TSqlCreator::GetQualifiedTableName() {
  return FHelper->GetQualifiedName(FTableStruct->Schema, FTableStruct->TableName);
}

std::string TSqlCreator::GetInsertSql() {
  std::string values;
  for (size_t i = 0; i < FValueExpressions.size(); ++i) values += (i ? "," : "") + FValueExpressions[i];
  return "insert into " + GetQualifiedTableName() + " (" + FHelper->QuoteNames(FTableStruct->ColumnNames) +
         ") \r\n  values (" + values + ") ";
}

std::string TSqlCreator::GetUpdateSql() {
  // For example, with columns id and name and key "ID", the result is: update T set name=:p2,
  // where id=:p1 (names quoted by the helper).
  std::string key = UpperCase(Trim(FTableStruct->Keys));
  std::string sets, where, keyAssign;
  for (size_t i = 0; i < FTableStruct->ColumnNames.size(); ++i) {
    const std::string& f = FTableStruct->ColumnNames[i];
    std::string assign = FHelper->QuoteName(f) + "=" + FValueExpressions[i];
    if (UpperCase(f) == key) {
      where = "where " + assign + " ";
      keyAssign = assign;
    } else {
      sets += assign + ",";
    }
  }
  // With the key as the only field the row's key is set to itself: still a
  // statement whose change count tells whether the row exists.
  if (sets.empty()) sets = keyAssign;
  // Without a condition the statement would change every row of the table.
  if (where.empty())
    throw EError("TSqlCreator.GetUpdateSql: the update key \"" + FTableStruct->Keys +
                 "\" is not one of the destination fields, so no row can be matched.");
  // Drops the comma after the last assignment.
  if (!sets.empty() && sets.back() == ',') sets.pop_back();
  return "update " + GetQualifiedTableName() + " set " + sets + "\r\n" + where;
}

std::string TSqlCreator::GetTruncateSql() { return "truncate table " + GetQualifiedTableName(); }

// No where clause: every row goes.
std::string TSqlCreator::GetDeleteAllSql() { return "delete from " + GetQualifiedTableName(); }

TFieldType TSqlCreator::GetFieldType(int index) const {
  // An index outside the columns gives ftUnknown rather than failing.
  if (index < 0 || index >= static_cast<int>(FTableStruct->ColumnNames.size())) return ftUnknown;
  return FTableStruct->FieldTypeOf(FTableStruct->ColumnNames[index]);
}

bool TSqlCreator::IsNullIf(std::string_view field, std::string_view value) const {
  const std::string& n = FTableStruct->NullIfs.Value(field);
  // The NULLIF text must match exactly, untrimmed; an empty setting leaves only the general null
  // test.
  return IsNullValue(value) || (!n.empty() && n == value);
}

bool TSqlCreator::IsEmptyDate(std::string_view v) {
  // Dates that stand for no date are treated as null. The match is exact and case-sensitive except
  // for N/A, so callers trim first (BindLiteral also lowercases).
  static const std::string_view kEmpty[] = {"",
                                            "-",
                                            "--",
                                            "null",
                                            "1899-12-31",
                                            "1899-12-31 00:00:00",
                                            "1900-01-01",
                                            "1900-01-01 00:00:00",
                                            "0000-00-00 00:00:00.0",
                                            "00-00-0000",
                                            "0/0/0 0:0:0.0"};
  for (std::string_view e : kEmpty)
    if (v == e) return true;
  return SameText(v, "N/A");
}

std::string TSqlCreator::FormatDate(std::string_view field, std::string_view value) {
  std::string out;
  FormatDate(field, value, out);
  return out;
}

std::string_view TSqlCreator::FormatDate(std::string_view field, std::string_view value, std::string& out) {
  // Uses the column's configured date format; the returned view refers to out.
  return FTableStruct->DateParser()->FormatValue(value, FTableStruct->DateFormats.Value(field), out);
}

TNumberFormat TSqlCreator::NumberFormatOf(int index, std::string_view value) {
  // The first value of a column fixes its format until the next Prepare, and later values are
  // parsed by it whatever their shape. The choice is logged once per column.
  TNumberFormat& format = FNumberFormats[index];
  if (format == nfUndefined) {
    format = FNumberParser.Classify(value);
    TLog::GetLogger()->Debug("In TSqlCreator.ParseNumber, " + FTableStruct->ColumnNames[index] + " => " +
                             std::string(NumberFormatName(format)));
  }
  return format;
}

std::string TSqlCreator::ParseNumber(int index, std::string_view value, std::string_view target) {
  return FNumberParser.Convert(value, NumberFormatOf(index, value), target);
}

std::string_view TSqlCreator::ParseNumber(int index, std::string_view value, std::string_view target,
                                          std::string& out) {
  return FNumberParser.Convert(value, NumberFormatOf(index, value), target, out);
}

std::string TSqlCreator::BindLiteral(const std::string& statement, int index, std::string_view value) {
  const std::string& field = FTableStruct->ColumnNames[index];
  // A NULLIF match turns the working text into "null", which each branch below then writes as
  // NULL.
  const bool isNull = IsNullIf(field, value);
  std::string working = isNull ? std::string("null") : std::string(value);
  std::string literal;
  if (InList(FDateTimeFields, field)) {
    // The cleaned copy only decides emptiness; the date parser gets the original text.
    std::string w = working;
    ReplaceEvery(w, "'&", "&");
    std::replace(w.begin(), w.end(), '\r', ' ');
    std::replace(w.begin(), w.end(), '\n', ' ');
    ReplaceEvery(w, "'", "''");
    if (IsEmptyDate(LowerCase(Trim(w))))
      literal = "null";
    else
      literal = QuoteLiteral(FormatDate(field, working));  // an unmatched value keeps its quotes
  } else if (GetFieldType(index) == ftBoolean) {
    if (value.empty() || IsNullValue(value)) {
      literal = "null";
    } else {
      // The value must become a whole number in database form, e.g. "1" gives 1 and "0" gives 0;
      // anything else raises.
      std::string n = ParseNumber(index, value, kLiteralTarget);
      long long v = 0;
      auto [p, ec] = std::from_chars(n.data(), n.data() + n.size(), v);
      if (ec != std::errc() || p != n.data() + n.size()) throw EError("'" + n + "' is not a valid integer value");
      literal = std::to_string(v);
    }
  } else if (InList(FNumberFields, field)) {
    std::string w = working;
    ReplaceEvery(w, "'&", "&");
    std::replace(w.begin(), w.end(), '\r', ' ');
    std::replace(w.begin(), w.end(), '\n', ' ');
    // Only the text between the first "(" and the next ")" is parsed, e.g. "(12.5)" gives 12.5. It
    // comes from the lowercased, trimmed copy.
    std::string lower = LowerCase(Trim(w));
    size_t open = lower.find('(');
    if (open != std::string::npos) {
      size_t close = lower.find(')', open + 1);
      working = lower.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    }
    if (lower == "null" || lower == "n/a" || lower == "na" || lower == "nan" || lower == "-" || lower == "--" ||
        lower.empty()) {
      literal = "null";
    } else {
      literal = ParseNumber(index, working, kLiteralTarget);
      // Written unquoted, so only a plain number may pass.
      if (!IsNumericLiteral(literal)) throw EError("'" + std::string(value) + "' is not a valid floating point value");
    }
  } else if (!isNull && value.data() != nullptr) {
    // Text is written as it is: only the quote is doubled. A missing member
    // (a view of nothing) is NULL, as the database writer binds it.
    literal = QuoteLiteral(working);
  } else {
    literal = "null";
  }
  // Put the literal wherever the placeholder stands as a whole name, outside
  // quoted text (literals of earlier columns may contain ":p_...").
  std::string out;
  out.reserve(statement.size() + literal.size());
  // Placeholders are matched as a Word token right after a ":" token. The colon already written is
  // removed before the literal goes in. For example, filling p1 leaves ":p10" alone, since the
  // whole word must equal the name.
  TSqlScanner scanner(statement);
  TSqlToken t;
  bool afterColon = false;
  while (scanner.Next(t)) {
    if (afterColon && t.Kind == TSqlToken::Word && t.Text == FParamNames[index]) {
      out.pop_back();
      out += literal;
    } else {
      out += t.Text;
    }
    afterColon = t.Kind == TSqlToken::Other && t.Text[0] == ':';
  }
  return out;
}

void TSqlCreator::SetSampleRows(const TSampleRows& rows) {
  // The sample decides the date formats, and the date list then follows their names until the next
  // Prepare reclassifies.
  FTableStruct->ReadSourceSampleForToFile(rows);
  FDateTimeFields = FTableStruct->DateFormats.Names();
}

void TSqlCreator::SetNumberFields(const std::map<std::string, TFieldType>& fieldTypes) {
  // Consulted by ClassifyFields only when the struct has no field types; the names come in the
  // map's sorted order.
  FOutsideNumberFields.clear();
  for (const auto& [name, type] : fieldTypes)
    if (IsNumberType(type)) FOutsideNumberFields.push_back(name);
}
