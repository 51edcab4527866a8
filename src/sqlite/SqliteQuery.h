#pragma once
// A statement with ":name" parameters and a forward-only result set. The
// statement is finalized when the text changes, on Unprepare and on
// destruction. Reading is always forward only, one row per step, and never
// counts rows beforehand.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/FieldType.h"
#include "sqlite/SqliteConnection.h"
#include "sqlite/SqliteParam.h"

struct sqlite3_stmt;

struct TSqliteField {
  std::string Name;
  std::string DeclaredType;
  TFieldType DataType = ftString;
};

class TSqliteQuery {
 public:
  explicit TSqliteQuery(TSqliteConnection* connection = nullptr);
  ~TSqliteQuery();
  TSqliteQuery(const TSqliteQuery&) = delete;
  TSqliteQuery& operator=(const TSqliteQuery&) = delete;

  TSqliteConnection* Connection() const { return FConnection; }
  void SetConnection(TSqliteConnection* connection);
  const std::string& Sql() const { return FSql; }
  void SetSql(std::string sql);
  // Statements are prepared on first use whatever this says; kept so that
  // callers can state their intent.
  void SetAutoPrepare(bool on) { FAutoPrepare = on; }

  void Prepare();
  void Unprepare();
  bool Prepared() const { return FStmt != nullptr; }

  // Runs the statement to its end (rows of a query are skipped); the
  // bound parameter values stay for the next run.
  void Execute();
  // Rows changed by the last run (ask before the next statement runs).
  int RowsAffected() const;
  std::int64_t LastInsertRowId() const;

  void Open();
  bool Active() const { return FActive; }
  bool Eof() const { return FEof; }
  void Next();
  void Close();

  int FieldCount() const { return static_cast<int>(FFields.size()); }
  const TSqliteField& Field(int i) const { return FFields[i]; }
  // -1 when absent; names compare without regard to case.
  int FindField(std::string_view name) const;
  std::string_view ValueText(int i) const;
  bool ValueIsNull(int i) const;
  std::string AsString(std::string_view fieldName) const;
  std::int64_t AsInteger(std::string_view fieldName) const;

  // Both prepare the statement first.
  int ParamCount() {
    Prepare();
    return static_cast<int>(FParams.size());
  }
  TSqliteParam& Param(int i) {
    Prepare();
    return *FParams[i];
  }
  // Name without the ":"; compared without regard to case. Null when absent.
  TSqliteParam* FindParam(std::string_view name);
  TSqliteParam& ParamByName(std::string_view name);

  sqlite3_stmt* Handle() const { return FStmt; }

 private:
  void Step();
  [[noreturn]] void Fail() const;
  int FieldIndexOrThrow(std::string_view name) const;
  TSqliteConnection* FConnection;
  std::string FSql;
  sqlite3_stmt* FStmt = nullptr;
  bool FAutoPrepare = true;
  bool FActive = false;
  bool FEof = true;
  std::vector<TSqliteField> FFields;
  std::vector<std::unique_ptr<TSqliteParam>> FParams;
};
