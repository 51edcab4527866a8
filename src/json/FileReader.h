#pragma once
// What every file-based source reader shares: the file, the column list, an
// optional extra column holding the file's name, the description of the
// file in the debug log and the name of the bad-rows file.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/DataReader.h"

class TFileReader : public TDataReader {
 public:
  bool AddFileNameColumn = false;
  bool FileNameWithoutExt = false;

  // Throws "Can not find file: " / "The file is empty: " + path.
  virtual void SetFileName(const std::string& path);
  const std::string& FileName() const { return FFileName; }
  // -1 for a compressed file.
  std::int64_t LineCount() const { return FLineCount; }
  const std::vector<std::string>& Columns() const { return FColumns; }

  // Logs the file once per process.
  void DescribeFile();

  int ColumnCount() const override;
  std::string GetColumnName(int i) override;
  std::string_view GetValue(int i) override;
  std::string GetDescription() const override;
  std::string GetBadFileName() const override;

  virtual bool LogsPreview() { return true; }
  virtual bool CountsLines() { return true; }
  virtual std::string_view GetFieldValue(int i) = 0;

 protected:
  std::int64_t FLineCount = 0;
  std::string FFileName;
  std::vector<std::string> FColumns;
  std::string FFileNameValue;
};
