/*
 * Builds and runs CREATE TABLE and CREATE INDEX text from FTableInfo. Initialize must run first:
 * it fills the type lists through virtual overrides, creates FHelper and sets the character lists
 * used by the Normalize and Check functions. Execute calls Build, which makes column names unique
 * within the length limit, writes the table statement into FCreateSql and the index statements
 * into FStatements; Run then sends them through FExecutor. GetSqlText shows the same text without
 * running it. Derived creators supply the dialect through virtual methods such as
 * GetDefaultClause, GetAutoIncrementClause and UsesTableScopedIndexNames.
 */
#include "sqlite/TableCreator.h"

#include <algorithm>
#include <cctype>
#include <random>

#include "infra/Settings.h"
#include "infra/StrUtil.h"
#include "sqlite/DBHelper.h"
#include "sqlite/SqlExecutor.h"

namespace {
void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  if (from.empty()) return;
  // The search resumes after the inserted text, so a replacement containing the searched text is
  // not replaced again.
  for (size_t p = 0; (p = s.find(from, p)) != std::string::npos; p += to.size()) s.replace(p, from.size(), to);
}

bool InList(const std::vector<std::string>& list, std::string_view name) {
  // Comparison is case-insensitive, so "Name" and "NAME" count as the same column or index name.
  return std::any_of(list.begin(), list.end(), [&](const std::string& s) { return SameText(s, name); });
}

bool EndsWithText(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && SameText(s.substr(s.size() - tail.size()), tail);
}

// The dotted-path rule: "items.item.name" -> "item.name".
std::string ShortenPath(const std::string& name) {
  // A segment is dropped when the next one is its singular: "items.item.name" gives "item.name". A
  // dashed segment whose part after the dash starts the next segment keeps only its head:
  // "foo-bar.barbaz" gives "foo.barbaz". The last segment is always kept.
  std::vector<std::string> segs = SplitString(name, '.');
  if (segs.size() < 2) return name;
  std::vector<std::string> out;
  for (size_t i = 0; i + 1 < segs.size(); ++i) {
    const std::string& s = segs[i];
    const std::string& next = segs[i + 1];
    if (s == next + "s") continue;
    size_t dash = s.find('-');
    if (dash != std::string::npos) {
      std::string b = s.substr(dash + 1);
      if (!b.empty() && next.compare(0, b.size(), b) == 0) {
        out.push_back(s.substr(0, dash));
        continue;
      }
    }
    out.push_back(s);
  }
  out.push_back(segs.back());
  std::string r;
  for (size_t i = 0; i < out.size(); ++i) r += (i ? "." : "") + out[i];
  return r;
}
}  // namespace

TTableCreator::TTableCreator() = default;
TTableCreator::~TTableCreator() = default;

void TTableCreator::Initialize() {
  FillTypeList();
  FillLobTypeList();
  FQuoteChars = {"\"", "[", "]"};
  FForbiddenChars = {"(", ")", "'", "#", "$"};
  FReplacedChars = {" ", "\t", "|", "/", ".", ",", ";", ":", "-", "+", "<br/>", "<br>"};
  FFullWidthChars = {"\xEF\xBC\x88", "\xEF\xBC\x89"};  // full-width ( and )
  FHelper = CreateDBHelper();
  // This captures the creator's own default type before the setting below can replace
  // FDefaultColumnType, and it needs FHelper to exist already.
  FFieldTypeModes = {LowerCase(FDefaultColumnType), LowerCase(FHelper->GetClobTypeName())};
  if (!TSettings::DefaultFieldType().empty()) FDefaultColumnType = TSettings::DefaultFieldType();
}

std::string TTableCreator::GetQualifiedTableName() {
  return FHelper->GetQualifiedName(FTableInfo->Schema, FTableInfo->TableName);
}

std::string TTableCreator::SafeName(const std::string& name) const {
  // A name is plain when it does not start with a digit and holds only letters, digits, "_" or
  // non-ASCII bytes. Anything else, including an empty name, is quoted by the helper.
  bool plain = !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0]));
  for (unsigned char c : name)
    if (!(std::isalnum(c) || c == '_' || c >= 0x80)) plain = false;
  return plain ? name : FHelper->QuoteName(name);
}

bool TTableCreator::Execute() {
  Build();
  return Run();
}

void TTableCreator::Build() {
  TTableInfo& info = *FTableInfo;
  const int limit = GetMaxFieldNameLength();
  // 1. Only key columns are written not null.
  info.NotNulls.Clear();
  // Key columns are not null, and below, so is the single column of a one-column unique index.
  for (const std::string& c : info.ColumnNames)
    if (info.IsPrimaryKey(c)) info.NotNulls.SetValue(c, TTableInfo::kTrue);
  for (const auto& [index, kind] : info.IndexKinds) {
    const std::string& cols = info.IndexColumns.Value(index);
    if (kind == "UNIQUE" && !cols.empty() && cols.find(',') == std::string::npos)
      info.NotNulls.SetValue(cols, TTableInfo::kTrue);
  }
  // 2. Unique column names within the limit.
  FUsedColumnNames.clear();
  for (const std::string& original : info.ColumnNames) {
    std::string name(Utf8Left(original, limit));
    if (InList(FUsedColumnNames, name)) {
      // A duplicate at full length is cut by two characters before "_n" is added. With a limit of
      // 30, a used 30-character name becomes its first 28 characters plus "_2".
      if (static_cast<int>(Utf8Length(name)) == limit) name = std::string(Utf8Left(name, limit - 2));
      for (int n = 2;; ++n) {
        std::string candidate = name + "_" + std::to_string(n);
        if (!InList(FUsedColumnNames, candidate)) {
          name = candidate;
          break;
        }
      }
    }
    FUsedColumnNames.push_back(name);
  }
  // 3.-4. Columns.
  std::string sql = "create table " + GetQualifiedTableName() + " (\r\n";
  std::string keys;
  // Columns are emitted under their new unique names, and their types, defaults and flags are
  // looked up by those names.
  for (const std::string& name : FUsedColumnNames) {
    // The column is reset each time so that no flag or default carries over from the previous
    // column into the clause methods.
    FColumn = TFieldInfo();
    FColumn.Name = name;
    FColumn.TypeText = info.Types.Value(name);
    FColumn.NotNull = info.IsNotNull(name);
    FColumn.PrimaryKey = info.IsPrimaryKey(name);
    FColumn.AutoIncrement = info.IsAutoIncrement(name);
    FColumn.DefaultValue = info.Defaults.Value(name);
    sql += FHelper->QuoteName(name) + " " +
           (FColumn.TypeText.empty() ? FDefaultColumnType : FColumn.TypeText);
    // A default made only of blanks writes no DEFAULT clause.
    if (!Trim(FColumn.DefaultValue).empty()) sql += GetDefaultClause();
    if (FColumn.NotNull) sql += " not null ";
    if (FColumn.AutoIncrement) sql += GetAutoIncrementClause();
    sql += ",\r\n";
    if (FColumn.PrimaryKey) keys += FHelper->QuoteName(name) + ",";
  }
  // 5. Key constraint unless a column already carries the key.
  if (!keys.empty() && UpperCase(sql).find("PRIMARY KEY") == std::string::npos) {
    // The ",\r\n" after the last column stays as the separator before the constraint. The name
    // comes from the table name, with spaces removed, "-" turned into "_", and cut to the
    // field-name limit.
    keys.pop_back();
    std::string pk = "pk_" + info.TableName;
    pk.erase(std::remove(pk.begin(), pk.end(), ' '), pk.end());
    std::replace(pk.begin(), pk.end(), '-', '_');
    pk = std::string(Utf8Left(pk, limit));
    sql += "CONSTRAINT " + SafeName(pk) + " PRIMARY KEY(" + keys + ")";
  } else {
    // Without a constraint, trimming exposes the last column's trailing comma so it can be
    // removed.
    sql = std::string(Trim(sql));
    if (!sql.empty() && sql.back() == ',') sql.pop_back();
  }
  // 6.
  sql += "\r\n)";
  FCreateSql = sql;
  // 7. Indexes, except those on key columns.
  FStatements.clear();
  std::vector<std::string> usedIndexNames;
  std::mt19937 random(std::random_device{}());
  for (const auto& [index, kind] : info.IndexKinds) {
    std::vector<std::string> cols = SplitString(info.IndexColumns.Value(index), ',');
    bool onKey = std::any_of(cols.begin(), cols.end(), [&](const std::string& c) { return info.IsPrimaryKey(c); });
    if (onKey) continue;
    std::string name = NormalizeIndexName(index);
    // Only names longer than three characters are made unique: the last three characters are
    // replaced by "_" and a random number from 0 to 99 until the name is unused, e.g. "ix_orders"
    // taken becomes "ix_ord_42".
    if (Utf8Length(name) > 3) {
      while (InList(usedIndexNames, name)) {
        std::string head(Utf8Left(name, Utf8Length(name) - 3));
        name = head + "_" + std::to_string(random() % 100);
      }
    }
    usedIndexNames.push_back(name);
    FStatements.push_back("create " + std::string(kind == "UNIQUE" ? "unique " : "") + "index " + SafeName(name) +
                          " on " + GetQualifiedTableName() + " (" + FHelper->QuoteNames(cols) + ")");
  }
}

bool TTableCreator::Run() {
  // Index statements run only after the table was created, and their results do not change the
  // returned value.
  bool result = FExecutor->Execute(FCreateSql);
  if (result)
    for (const std::string& s : FStatements) FExecutor->Execute(s);
  return result;
}

std::string TTableCreator::GetSqlText() const {
  std::string text = FCreateSql + "\r\n";
  for (const std::string& s : FStatements) text += s + "\r\n";
  return text;
}

std::string TTableCreator::Normalize(std::string_view text, bool field, int limit) {
  std::string s(Trim(text));
  for (const std::string& q : FQuoteChars) ReplaceAll(s, q, "");
  for (const std::string& f : FForbiddenChars) ReplaceAll(s, f, "");
  // Paths are shortened before "." is replaced by "_", since ShortenPath splits on the dots.
  if (field) s = ShortenPath(s);
  for (const std::string& r : FReplacedChars) ReplaceAll(s, r, "_");
  for (const std::string& w : FFullWidthChars) ReplaceAll(s, w, "_");
  // Control characters (a NUL from "\u0000", line breaks) would end or
  // split the statement text: unusable like the characters above.
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '_';
  // The limit counts UTF-8 characters, not bytes, so multibyte names are never cut mid-character.
  return std::string(Utf8Left(s, limit));
}

std::string TTableCreator::NormalizeTableName(std::string_view text) {
  return Normalize(text, false, GetMaxTableNameLength());
}

std::string TTableCreator::NormalizeFieldName(std::string_view text) {
  return Normalize(text, true, GetMaxFieldNameLength());
}

std::string TTableCreator::NormalizeIndexName(std::string_view name) {
  std::string s(name);
  const std::string& table = FTableInfo ? FTableInfo->TableName : std::string();
  // Unless index names are table-scoped, the table name is appended once: "ix_name" on table
  // "orders" becomes "ix_name_orders", and a name already ending in "orders" is left as is.
  if (!UsesTableScopedIndexNames() && !EndsWithText(s, table)) s += "_" + table;
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  s = std::string(Utf8Left(s, GetMaxFieldNameLength()));
  std::replace(s.begin(), s.end(), '.', '_');
  return s;
}

// Returns an empty string when the name is acceptable, otherwise a message. Length is checked
// first; otherwise every forbidden or replaced character found is listed, each followed by a
// space.
std::string TTableCreator::CheckName(std::string_view name, const char* what, int limit) {
  if (static_cast<int>(Utf8Length(name)) > limit)
    return std::string(what) + " length can not > " + std::to_string(limit) + ".";
  std::string found;
  for (const auto* list : {&FForbiddenChars, &FReplacedChars})
    for (const std::string& c : *list)
      if (name.find(c) != std::string_view::npos) found += c + " ";
  if (found.empty()) return {};
  return std::string(what) + " can not contain char \" " + found + " \".";
}

std::string TTableCreator::CheckTableName(std::string_view name) {
  return CheckName(name, "Table Name", GetMaxTableNameLength());
}

std::string TTableCreator::CheckFieldName(std::string_view name) {
  return CheckName(name, "Field Name", GetMaxFieldNameLength());
}

std::string TTableCreator::CheckIndexName(std::string_view name) {
  return CheckName(name, "Index Name", GetMaxFieldNameLength());
}
