#pragma once
// Base of every source: the column selection, the column names and sample rows
// of the current source item, its reader and its table structure.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DataConvertModel.h"
#include "engine/PartColumnDataReaderAdapter.h"
#include "engine/SampleRows.h"

class TDataReader;
class TTableStruct;

class TSourceOptions : public TDataConvertModel {
 public:
  TSourceOptions();
  ~TSourceOptions() override;

  std::string SetType = "SetType1To1";  // "SetTypeNTo1" inside an N-to-1 set
  std::string ItemName;
  bool MapColumns = false;
  std::vector<int> SelectedColumns;  // 0-based, in selection order
  std::vector<std::string> SelectedColumnNames;
  std::vector<std::string> ColumnNames;  // every column of the source
  TSampleRows SampleRows;                // at most 10
  // An unattended load fetches SourceUrl again; the window's reuses a file
  // already fetched.
  bool Unattended = true;

  // Keys "Columns" (1-based), "SelectedColumnNames", "MapColumns".
  void SaveToIni(TIniFile& ini, const std::string& section) override;
  void LoadFromIni(TIniFile& ini, const std::string& section) override;
  bool Equals(const TDataConvertModel& other) const override;
  // Opens the reader for a sample, reads column names and up to 10 rows.
  virtual void LoadColumns();
  std::string Describe() const override;
  virtual void CreateTableStruct();
  // The source's reader, wrapped for a column subset when not all columns
  // are selected.
  virtual TDataReader* GetDataReader();
  // Creates the source's own reader; called once, on first use.
  virtual void CreateDataReader() = 0;
  // Points the reader at the current source with the current settings.
  virtual void ConfigDataReader() = 0;
  virtual void ReconfigDataReader();
  virtual void UpdateTableStruct(const std::vector<std::string>& selectedNames);
  virtual std::vector<std::string> GetSelectedColumnNames() const;
  virtual void CheckSelection();
  virtual bool MatchByNames() const { return true; }
  virtual void BeforePrepare() {}
  virtual int IndexOfColumn(std::string_view name) const;
  virtual void RefreshTableStruct();
  // Full path or address of the source.
  virtual std::string GetSourceName() const = 0;
  // Short item name, e.g. the file name.
  virtual std::string GetItemName() const = 0;
  // Points the options at another source item.
  virtual void SetSourceName(const std::string& name) = 0;

  // Run preparation: BeforePrepare, LoadColumns, CheckSelection, select all
  // when nothing is selected, UpdateTableStruct, ConfigDataReader.
  virtual void PrepareConvert();

  void SelectAllColumns();
  bool AllColumnsSelected() const;
  int SelectedColumnCount() const { return static_cast<int>(SelectedColumns.size()); }
  int OriginColumnCount() const { return static_cast<int>(ColumnNames.size()); }

  // The source's own reader (created on first use).
  TDataReader* Reader();
  TTableStruct* TableStruct();

 protected:
  std::unique_ptr<TDataReader> FDataReader;
  std::unique_ptr<TTableStruct> FTableStruct;
  TPartColumnDataReaderAdapter FColumnAdapter;
  std::vector<int> FReaderIndexes;  // indexes handed to the column adapter
};
