#pragma once
// Contract of every source reader: records of text values, column by column.
// Record numbers are 1-based, column indexes 0-based. A value view stays valid
// until the next Next, GotoIndex or Close on the reader.
#include <cstdint>
#include <string>
#include <string_view>

#include "infra/Object.h"
#include "infra/WorkControl.h"

// A value that stands for no value at all (a JSON null) is handed out as a
// view of this text; writers tell it from the text "null" by its address.
inline constexpr char kNullValueText[] = "null";
inline constexpr std::string_view NullValue() { return {kNullValueText, 4}; }
inline bool IsNullValue(std::string_view v) { return v.data() == kNullValueText; }

class TDataReader : public TObject {
 public:
  virtual int64_t RecNo() const;
  // " Row " + RecNo, used in error messages.
  virtual std::string GetPositionText() const;
  // True when the bad file of this source starts with a line of column names.
  virtual bool HasHeader() const;
  virtual std::string Describe() const;
  // Long work of Open (counting, reading a whole document) reports to
  // and is cancelled through this.
  virtual void SetWorkControl(const TWorkControl& work) { FWork = work; }
  const TWorkControl& WorkControl() const { return FWork; }
  virtual void Open() = 0;
  virtual void Close() = 0;
  virtual void OpenFirst();
  // Opens for reading column names and sample rows; the limit is a hint.
  virtual void OpenForSample(int rowLimit);
  virtual void GotoIndex(int64_t n) = 0;
  // A current record exists.
  virtual bool HasNext() = 0;
  virtual void Next() = 0;
  virtual std::string GetColumnName(int i) = 0;
  // Empty for a missing value.
  virtual std::string_view GetValue(int i) = 0;
  // The value the converter writes; a reader may transform it.
  virtual std::string_view FilteredValue(int i);
  virtual int64_t RowCount() = 0;
  virtual int ColumnCount() const = 0;
  virtual bool RowCountUnknown() const;
  virtual std::string GetDescription() const = 0;
  virtual std::string GetBadFileName() const = 0;
  // The current record could not be read as a record at all (a line that is
  // not one JSON object): it is rejected whole, with its error and its text.
  virtual bool RecordBroken() const { return false; }
  virtual std::string BrokenRecordError() const { return {}; }
  virtual std::string BrokenRecordText() const { return {}; }

 protected:
  TWorkControl FWork;
  bool FHeader = false;
  int64_t FRecNo = 0;
};
