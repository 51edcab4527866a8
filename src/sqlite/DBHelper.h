#pragma once
// The SQL dialect of one database kind: quoting, upsert text, commit rhythm.
#include <string>
#include <string_view>
#include <vector>

#include "engine/FieldType.h"
#include "engine/NameValueList.h"
#include "infra/Object.h"

class TSqliteConnection;

class TDBHelper : public TObject {
 public:
  virtual std::string QuoteName(std::string_view name) const { return std::string(name); }
  virtual std::string EscapeText(std::string_view text) const;
  virtual bool UseTransaction() const { return true; }
  virtual int GetCommitCount() const { return 1000; }
  // values: the value expressions, fields: the column names, key: the
  // update key (may be empty).
  virtual std::string GetUpsertSql(std::string_view schema, std::string_view table,
                                   const std::vector<std::string>& values, const std::vector<std::string>& fields,
                                   std::string_view key) const = 0;
  virtual std::string GetValueParam(std::string_view param, std::string_view dbType) const;
  virtual std::string GetLobParam(std::string_view param, std::string_view dbType) const;
  virtual std::string GetEmptyDateText() const { return {}; }
  virtual bool NeedStringToDateFunction() const = 0;
  virtual std::string GetStringToDateFunction(TFieldType type) const;
  virtual std::string GetTestSql() const { return {}; }
  virtual std::string AddLimit(std::string_view statement, int /*count*/) const { return std::string(statement); }
  virtual std::string GetBlobTypeName() const { return "BLOB"; }
  virtual std::string GetClobTypeName() const { return "CLOB"; }
  virtual bool UseRecordCount(TSqliteConnection* /*connection*/, std::string_view /*statement*/) const { return true; }
  virtual void AdjustFieldTypes(TNameValueList& /*nameTypes*/) const {}

  // QuoteName(schema) + "." + QuoteName(table), the schema only when given.
  std::string GetQualifiedName(std::string_view schema, std::string_view table) const;
  std::string QuoteNames(const std::vector<std::string>& names) const;
};
