#pragma once
#include "sqlite/DBHelper.h"

class TSqliteDBHelper : public TDBHelper {
 public:
  // "[name]"; a name already written as "[...]" stays as it is; a name that
  // holds a bracket otherwise is quoted with double quotes (brackets cannot
  // be escaped inside SQLite's [...] form).
  std::string QuoteName(std::string_view name) const override;
  // INSERT ... ON CONFLICT DO UPDATE SET of every non-key column, so that
  // columns the run does not map keep their values.
  std::string GetUpsertSql(std::string_view schema, std::string_view table, const std::vector<std::string>& values,
                           const std::vector<std::string>& fields, std::string_view key) const override;
  bool NeedStringToDateFunction() const override { return false; }
  std::string AddLimit(std::string_view statement, int count) const override;
};
