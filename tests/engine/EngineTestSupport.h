#pragma once
// Test doubles: an in-memory source, a flat-text destination with a writer
// that can reject values and rows, and a choice over named in-memory tables.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ConvertSessionObjectFactory.h"
#include "engine/DestOptions.h"
#include "engine/SourceOptions.h"
#include "engine/SourceSetChoiceOptions.h"
#include "engine/TxtWriter.h"

struct TMemTable {
  std::vector<std::string> Columns;
  std::vector<std::vector<std::string>> Rows;
};

// Named in-memory "files" the test source reads.
std::map<std::string, TMemTable>& MemTables();
TMemTable MakeTable(int rows, int columns = 3);

// FilteredValue raises for "#bad"; Open raises the table's name when it is
// missing, or "I/O error 32" for the name "locked".
class TMemoryReader : public TDataReader {
 public:
  TMemoryReader() { FHeader = true; }
  std::string Name;
  std::string BadFolder;

  void Open() override;
  void Close() override { FOpen = false; }
  void GotoIndex(int64_t n) override { FRecNo = n; }
  bool HasNext() override { return FRecNo >= 1 && FRecNo <= RowCount(); }
  void Next() override { ++FRecNo; }
  std::string GetColumnName(int i) override { return FTable.Columns[i]; }
  std::string_view GetValue(int i) override { return FTable.Rows[FRecNo - 1][i]; }
  std::string_view FilteredValue(int i) override;
  int64_t RowCount() override { return static_cast<int64_t>(FTable.Rows.size()); }
  int ColumnCount() const override { return static_cast<int>(FTable.Columns.size()); }
  std::string GetDescription() const override { return "From Memory: " + Name; }
  std::string GetBadFileName() const override { return BadFolder + "/" + Name + "_bad.txt"; }

 private:
  TMemTable FTable;
  bool FOpen = false;
};

class TTestSourceOptions : public TSourceOptions {
 public:
  std::string SourceFile;
  static std::string BadFolder;

  void SaveToIni(TIniFile& ini, const std::string& section) override;
  void LoadFromIni(TIniFile& ini, const std::string& section) override;
  bool Equals(const TDataConvertModel& other) const override;
  void CreateDataReader() override;
  void ConfigDataReader() override;
  std::string GetSourceName() const override { return SourceFile; }
  std::string GetItemName() const override { return SourceFile; }
  void SetSourceName(const std::string& name) override {
    SourceFile = name;
    ConfigDataReader();
  }
};

// SetValue raises for "#setbad"; Write raises when the first value is
// "reject". Counts BeforeWork/AfterWork.
class TRejectingTxtWriter : public TTxtWriter {
 public:
  int BeforeWorkCount = 0, AfterWorkCount = 0;
  std::function<void(int64_t)> OnWrite;  // called with the rows written so far

  void BeforeWork() override;
  void AfterWork() override;
  void NewRecord() override;
  void SetValue(int i, std::string_view value) override;
  void Write() override;

 private:
  bool FReject = false;
  int64_t FWritten = 0;
};

class TTestFileDestOptions : public TDestOptions {
 public:
  std::string DestFile;
  TRejectingTxtWriter Writer;

  void SaveToIni(TIniFile& ini, const std::string& section) override;
  void LoadFromIni(TIniFile& ini, const std::string& section) override;
  bool Equals(const TDataConvertModel& other) const override;
  void PrepareConvert() override {}
  void CreateWriters() override {}
  void PrepareDataWriter() override;
  void RefreshAfterNTo1First(const std::vector<std::string>&) override {}
  std::string GetDestDescription() const override { return DestFile; }
  std::string GetItemName() const override { return DestFile; }
  void SetDefaultColumns() override {}
};

// Items are the names listed under "Items".
class TTestChoiceOptions : public TSourceSetChoiceOptions {
 public:
  std::vector<std::string> Items;

  void SaveToIni(TIniFile& ini, const std::string& section) override;
  void LoadFromIni(TIniFile& ini, const std::string& section) override;
  bool Equals(const TDataConvertModel& other) const override;
  int ItemCount() const override { return static_cast<int>(Items.size()); }
  std::string GetItemName(int i) override { return Items[i]; }
  void SelectItem(int i, TSourceOptions& source) override { source.SetSourceName(Items[i]); }
  std::string GetDescription() const override { return "Items"; }
};

// A temporary home (HOME, XDG_CONFIG_HOME, XDG_DOCUMENTS_DIR), a factory that
// knows the doubles as "MemToFile" (".tif") and "MemSetToFile" (".tin").
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string Path(const std::string& name) const { return Dir + "/" + name; }
  static std::string Read(const std::string& path);
  // Log lines without their "[time] " prefix.
  static std::vector<std::string> LogLines(const std::string& path);

  std::string Dir;
  std::unique_ptr<TConvertSessionObjectFactory> Factory;
};
