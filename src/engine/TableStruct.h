#pragma once
// Describes a set of columns: names, field types, per-column date/number
// formats and NULLIF texts, and the destination table's identity and load
// settings. Both sides of a conversion fill and read it.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/FieldType.h"
#include "engine/NameValueList.h"
#include "engine/SampleRows.h"
#include "infra/Object.h"

class TDateFormatParser;

class TTableStruct : public TObject {
 public:
  TTableStruct();
  ~TTableStruct() override;

  // Database kind whose date parser is used.
  const std::string& DBType() const { return FDBType; }
  TNameValueList DateFormats;  // column=format, or "auto detect"
  TNameValueList NullIfs;      // column=text standing for NULL
  std::vector<std::string> NumberColumns;
  std::vector<std::string> AllFieldNames;  // destination table, table order
  TNameValueList AllFieldDBTypes;
  std::map<std::string, TFieldType> FieldTypes;
  std::vector<std::string> ColumnNames;
  std::string Schema;
  std::string TableName;
  std::string LoadType = "Replace";
  std::string Keys;

  TDateFormatParser* DateParser() const { return FDateParser.get(); }

  virtual void Clear();
  void SetDBType(const std::string& kind);
  void SetColumnNames(const std::vector<std::string>& names);
  // column=ftName for each column of ColumnNames.
  TNameValueList GetFieldTypeNames() const;
  // ftUnknown when the column has no type.
  TFieldType FieldTypeOf(const std::string& name) const;
  bool IsDateTimeColumn(const std::string& name) const;
  bool HasAutoDetectFormats() const;
  int IndexOfColumn(std::string_view name) const;

  // Resolves "auto detect" formats from the samples.
  void ReadSourceSample(const TSampleRows& rows);
  // Infers FieldTypes from the samples.
  void ReadSourceSampleForFieldTypes(const TSampleRows& rows);
  // Fills DateFormats and NumberColumns for text-producing writers.
  void ReadSourceSampleForToFile(const TSampleRows& rows);

 private:
  std::string FDBType;
  std::unique_ptr<TDateFormatParser> FDateParser;
};
