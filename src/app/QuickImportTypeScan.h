#pragma once
// The streaming pass that decides the column types of a table made for a
// source: every record is looked at, so a decimal in the last record still
// turns an integer column into REAL, and a member first seen late is a column.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TDataReader;
class TDateFormatDetector;

struct TScannedColumn {
  std::string Name;        // as the source names it
  std::string Type;        // INTEGER, REAL, BOOLEAN, DATE, DATETIME or TEXT
  std::string DateFormat;  // the date format of a DATE/DATETIME column
};

class TQuickImportTypeScan {
 public:
  TQuickImportTypeScan();
  ~TQuickImportTypeScan();

  // Reads every remaining record of an opened reader; the reader may add
  // columns as it goes. Several readers (the files of a folder) add up:
  // their columns meet by name, without regard to case.
  void Scan(TDataReader& reader);
  // Values that come from no reader (child rows): a column by its name,
  // made when first named, then its values one by one.
  int ColumnIndex(const std::string& name);
  void ObserveValue(int column, std::string_view value) { Observe(FColumns[static_cast<std::size_t>(column)], value); }
  // Columns in first-appearance order with their types.
  std::vector<TScannedColumn> Result() const;
  std::int64_t Records() const { return FRecords; }
  // Lower-case names of columns whose date format is given.
  std::vector<std::string> KnownDateColumns;
  // Called with each record, before the reader moves on.
  std::function<void()> OnRecord;
  // Called now and then with the records seen so far.
  std::function<void(std::int64_t)> OnProgress;

 private:
  struct TStats {
    std::string Name;
    std::int64_t Values = 0;
    bool Integer = true;
    bool Number = true;
    bool Boolean = true;
    int DateIndex = -2;  // -2 nothing seen yet, -1 not a date
  };
  void Observe(TStats& s, std::string_view v);
  // Extends the reader-column to scan-column map to the reader's columns.
  void MapColumns(TDataReader& reader, std::vector<int>& map);

  std::vector<TStats> FColumns;
  std::unordered_map<std::string, int> FIndexByLowerName;
  std::unique_ptr<TDateFormatDetector> FDetector;
  std::int64_t FRecords = 0;
};
