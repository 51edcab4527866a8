/*
 * Reads table structure through SQLite metadata queries filtered by schema and table, and turns
 * each metadata row into column types, nullability, defaults and index descriptions. Type text is
 * rebuilt from the declared type plus its length or precision. GetTableInfo gathers columns,
 * indexes and constraints into one TTableInfo. The statement builders leave name quoting to the
 * helper created in SetConnection, so SetConnection must run before any of them.
 */
#include "sqlite/DBDictionary.h"

#include "infra/Log.h"
#include "infra/RttiUtil.h"
#include "infra/StrUtil.h"
#include "sqlite/DBHelper.h"
#include "sqlite/SqliteConnection.h"
#include "sqlite/SqliteMetaData.h"
#include "sqlite/SqliteQuery.h"

TDBDictionary::TDBDictionary() = default;
TDBDictionary::~TDBDictionary() = default;

void TDBDictionary::SetConnection(TSqliteConnection* connection) {
  FConnection = connection;
  // The connection must be non-null; the helper class is looked up by the provider's name and
  // replaces any previous helper.
  FHelper = TRttiUtil::Create<TDBHelper>(KindClassName(connection->ProviderName(), "DBHelper"));
}

void TDBDictionary::GetIndexes(const std::string& schema, const std::string& table, TTableInfo& info) {
  TSqliteMetaData md(FConnection);
  md.SetKind("Indexes");
  md.SetRestriction("TABLE_SCHEMA", PrepareName(schema));
  md.SetRestriction("TABLE_NAME", PrepareName(table));
  // First pass: each index gets its kind, UNIQUE when the metadata marks it true and NON_UNIQUE
  // otherwise.
  for (md.Open(); !md.Eof(); md.Next())
    info.IndexKinds.SetValue(md.AsString("INDEX_NAME"),
                             TTableInfo::IsTrue(md.AsString("UNIQUE")) ? "UNIQUE" : "NON_UNIQUE");
  md.SetKind("IndexColumns");
  // Second pass: columns are appended in the order the metadata returns them, so an index on a
  // then b gets "a,b".
  for (md.Open(); !md.Eof(); md.Next()) {
    std::string index = md.AsString("INDEX_NAME");
    std::string column = md.AsString("COLUMN_NAME");
    const std::string& old = info.IndexColumns.Value(index);
    info.IndexColumns.SetValue(index, old.empty() ? column : old + "," + column);
  }
}

TNameValueList TDBDictionary::GetDBFieldTypes(const std::string& schema, const std::string& table) {
  TLog::GetLogger()->Info("TDBDictionary.GetDBFieldTypes: " + PrepareName(schema) + "." + PrepareName(table));
  TNameValueList result;
  TSqliteMetaData md(FConnection);
  md.SetKind("Columns");
  md.SetRestriction("TABLE_SCHEMA", PrepareName(schema));
  md.SetRestriction("TABLE_NAME", PrepareName(table));
  for (md.Open(); !md.Eof(); md.Next()) {
    std::string t = LowerCase(md.AsString("DATA_TYPE"));
    std::string type = t;
    // Example: numeric with precision 10 and scale 2 gives "numeric(10,2)"; without a precision
    // the bare type stays.
    if (t == "decimal" || t == "numeric") {
      if (!md.AsString("DATA_PRECISION").empty())
        type = t + "(" + md.AsString("DATA_PRECISION") + "," + md.AsString("DATA_SCALE") + ")";
    } else if (t == "varchar" || t == "nvarchar" || t == "char" || t == "nchar" || t == "vargraphic" ||
               t == "varbinary") {
      // A declared type without a length has none to show.
      if (!md.AsString("DATA_LENGTH").empty()) type = t + "(" + md.AsString("DATA_LENGTH") + ")";
    }
    // Other types, and sized types without a length, keep the lowercased declared type.
    result.Add(md.AsString("COLUMN_NAME"), type);
  }
  return result;
}

void TDBDictionary::GetColumns(const std::string& schema, const std::string& table, TTableInfo& info) {
  TSqliteMetaData md(FConnection);
  md.SetKind("Columns");
  md.SetRestriction("TABLE_SCHEMA", PrepareName(schema));
  md.SetRestriction("TABLE_NAME", PrepareName(table));
  for (md.Open(); !md.Eof(); md.Next()) {
    std::string c = md.AsString("COLUMN_NAME");
    std::string t = LowerCase(md.AsString("DATA_TYPE"));
    std::string length = md.AsString("DATA_LENGTH");
    std::string type = t;
    // Same rules as GetDBFieldTypes, except that varchar2 and nvarchar2 also take a length, and
    // char and nchar are handled apart so they never get MAX.
    if (t == "decimal" || t == "numeric") {
      if (!md.AsString("DATA_PRECISION").empty())
        type = t + "(" + md.AsString("DATA_PRECISION") + "," + md.AsString("DATA_SCALE") + ")";
    } else if (t == "varchar" || t == "nvarchar" || t == "varchar2" || t == "nvarchar2" || t == "vargraphic" ||
               t == "varbinary") {
      // A length of -1 shows as MAX: nvarchar with length -1 gives "nvarchar(MAX)".
      if (!length.empty()) type = t + "(" + (length == "-1" ? std::string("MAX") : length) + ")";
    } else if (t == "char" || t == "nchar") {
      if (!length.empty()) type = t + "(" + length + ")";
    }
    info.ColumnNames.push_back(c);
    info.Types.SetValue(c, type);
    // A column is marked not-null only when NULLABLE is exactly "0".
    info.NotNulls.SetValue(c, TTableInfo::Mark(md.AsString("NULLABLE") == "0"));
    info.Defaults.SetValue(c, md.AsString("DEFAULT_VALUE"));
  }
}

std::unique_ptr<TTableInfo> TDBDictionary::GetTableInfo(const std::string& schema, const std::string& table) {
  TLog::GetLogger()->Info("TDBDictionary.GetTableInfo: " + schema + "." + table);
  auto info = std::make_unique<TTableInfo>();
  info->Schema = schema;
  info->TableName = table;
  // Columns, then indexes, then constraints; the base GetConstraints adds nothing, so only
  // subclasses that override it fill constraint data.
  GetColumns(schema, table, *info);
  GetIndexes(schema, table, *info);
  GetConstraints(schema, table, *info);
  return info;
}

std::vector<std::string> TDBDictionary::GetUniqueIndexFields(const std::string& schema, const std::string& table) {
  TTableInfo info;
  GetIndexes(schema, table, info);
  std::vector<std::string> result;
  // Only unique indexes on a single column qualify: a unique index on "a,b" is skipped, and one on
  // "id" yields "id".
  for (const auto& [index, kind] : info.IndexKinds) {
    if (kind != "UNIQUE") continue;
    const std::string& cols = info.IndexColumns.Value(index);
    if (!cols.empty() && cols.find(',') == std::string::npos) result.push_back(cols);
  }
  return result;
}

std::string TDBDictionary::GetDropTableSql(const std::string& schema, const std::string& table) {
  return "drop table " + GetQualifiedName(schema, table);
}

std::string TDBDictionary::GetQualifiedName(const std::string& schema, const std::string& table) const {
  return FHelper->GetQualifiedName(schema, table);
}

std::string TDBDictionary::GetSelectAllSql(const std::string& schema, const std::string& table) const {
  return "select * from " + GetQualifiedName(schema, table);
}

std::string TDBDictionary::GetCountSql(const std::string& schema, const std::string& table) const {
  return "select count(1) from " + GetQualifiedName(schema, table);
}

std::vector<std::string> TDBDictionary::GetFieldNames(const std::string& schema, const std::string& table) {
  // The 1=0 filter returns no rows, so only the result's field list is read.
  std::string sql = "select * from " + GetQualifiedName(schema, table) + " where 1=0";
  TLog::GetLogger()->Info("TDBDictionary.GetFieldNames: " + sql);
  std::vector<std::string> names;
  // Any failure, such as a missing table, is swallowed, and the names collected so far are
  // returned, often none.
  try {
    TSqliteQuery q(FConnection);
    q.SetSql(sql);
    q.Execute();
    for (int i = 0; i < q.FieldCount(); ++i) names.push_back(q.Field(i).Name);
  } catch (const std::exception&) {
    // A missing table simply has no fields.
  }
  return names;
}

bool TDBDictionary::SupportsSchemas() const {
  // Provider names are compared in lower case; Access, SQLite and DBF report no schema support,
  // and every other provider does.
  std::string p = LowerCase(FConnection->ProviderName());
  return !(p == "access" || p == "sqlite" || p == "dbf");
}

std::string TDBDictionary::GetDatabase() const { return FConnection->Database(); }

bool TDBDictionary::UseRecordCount(std::string_view statement) const {
  return FHelper->UseRecordCount(FConnection, statement);
}
