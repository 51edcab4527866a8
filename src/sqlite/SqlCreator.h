#pragma once
// Turns a destination table structure into the statements that load rows,
// names one parameter per destination column and, for script output,
// writes a statement with literals in place of its parameters.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/FieldType.h"
#include "engine/SampleRows.h"
#include "valueparse/NumberFormatParser.h"

class TTableStruct;
class TDBHelper;

class TSqlCreator {
 public:
  TSqlCreator();
  virtual ~TSqlCreator();

  void SetTableStruct(TTableStruct* tableStruct);
  TTableStruct* TableStruct() const { return FTableStruct; }
  TDBHelper* Helper() const { return FHelper.get(); }

  void Prepare();
  // By load type: UPDATE, upsert or INSERT. Raises when an update or
  // upsert key names no destination field of an UPDATE.
  std::string GetStatement();
  std::string GetInsertSql();
  std::string GetUpdateSql();
  // Upsert: true (the default) for INSERT ... ON CONFLICT(key) DO UPDATE,
  // which needs a primary key or unique index of exactly the key; false
  // when the statement is the UPDATE by key and a record whose key matched
  // no row is inserted after it (GetInsertSql, or in a script
  // GetInsertWhenUnchangedSql).
  void SetUpsertByConflict(bool on) { FUpsertByConflict = on; }
  bool UpsertByConflict() const { return FUpsertByConflict; }
  bool UpsertByUpdate() const;
  // INSERT of the row when the statement before it changed nothing.
  std::string GetInsertWhenUnchangedSql();
  // Index of the update key among the destination fields; -1 without one.
  int KeyIndex() const;
  std::string GetTruncateSql();
  std::string GetDeleteAllSql();
  std::string GetQualifiedTableName();
  const std::string& GetParamName(int index) const { return FParamNames[index]; }
  const std::vector<std::string>& ParamNames() const { return FParamNames; }
  TFieldType GetFieldType(int index) const;
  bool HasLobFields() const { return !FLobFields.empty(); }
  bool IsNullIf(std::string_view field, std::string_view value) const;
  static bool IsEmptyDate(std::string_view value);
  std::string FormatDate(std::string_view field, std::string_view value);
  // Appends the date text to out; no allocation once out has grown.
  std::string_view FormatDate(std::string_view field, std::string_view value, std::string& out);
  // target "DB" when binding parameters, "SQL" when writing literals.
  std::string ParseNumber(int index, std::string_view value, std::string_view target);
  // Appends the number text to out; the column's format is learnt once.
  std::string_view ParseNumber(int index, std::string_view value, std::string_view target, std::string& out);
  // The column's number format, classified by the first value it meets.
  TNumberFormat NumberFormatOf(int index, std::string_view value);
  virtual std::string BindLiteral(const std::string& statement, int index, std::string_view value);
  void SetSampleRows(const TSampleRows& rows);
  void SetNumberFields(const std::map<std::string, TFieldType>& fieldTypes);

  // Parameter names of a list of field names, by the naming rules.
  static std::vector<std::string> MakeParamNames(const std::vector<std::string>& fields);
  static bool IsDateTimeType(TFieldType t);
  static bool IsNumberType(TFieldType t);
  static bool IsBinaryLobType(TFieldType t);
  static bool IsTextLobType(TFieldType t);

 private:
  void ClassifyFields();
  void BuildValueExpressions();
  bool InList(const std::vector<std::string>& list, std::string_view name) const;

  bool FBinaryLob = false;
  std::vector<std::string> FParamNames;
  std::vector<std::string> FDateTimeFields;
  std::vector<std::string> FNumberFields;
  std::vector<std::string> FLobFields;
  std::vector<std::string> FValueExpressions;
  TNumberFormatParser FNumberParser;
  std::vector<TNumberFormat> FNumberFormats;
  std::vector<std::string> FOutsideNumberFields;
  TTableStruct* FTableStruct = nullptr;
  std::unique_ptr<TDBHelper> FHelper;
  bool FUpsertByConflict = true;
};
