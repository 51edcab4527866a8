#pragma once
// Base of every destination: the mapped destination columns with their
// formats, NULLIF texts and flags, the chosen writer and a date-format matcher.
#include <memory>
#include <string>
#include <vector>

#include "engine/DataConvertModel.h"
#include "engine/NameValueList.h"

class TDataWriter;
class TDateFormatMatcher;

class TDestOptions : public TDataConvertModel {
 public:
  TDestOptions();
  ~TDestOptions() override;

  std::vector<std::string> DestColumnNames;  // mapping order
  TNameValueList DateFormats;                // column=date/number format
  TNameValueList NullIfs;                    // column=NULLIF text
  std::vector<std::string> FlaggedColumns;   // update keys of a table destination
  // Set by the item map before each item; all false in a 1-to-1 run.
  bool MultiItem = false;
  bool FirstItem = false;
  bool LastItem = false;

  // Format and NULLIF are stored only when not empty.
  void AddColumn(const std::string& name, const std::string& format, const std::string& nullIf, bool flagged);
  void ClearColumns();

  // Compares names, formats and NULLIF lists.
  bool Equals(const TDataConvertModel& other) const override;
  virtual void PrepareConvert() = 0;
  std::string Describe() const override;
  // Creates the writers; called once, on first use.
  virtual void CreateWriters() = 0;
  virtual void FreeWriters() {}
  // Chooses and sets up the writer for this run (sets FDataWriter).
  virtual void PrepareDataWriter() = 0;
  virtual bool NeedsRefreshAfterFirst() { return false; }
  virtual void RefreshAfterNTo1First(const std::vector<std::string>& sourceColumnNames) = 0;
  virtual bool CanConvert() { return true; }
  virtual std::string GetDestDescription() const = 0;
  virtual std::string GetItemName() const = 0;
  virtual void SetDefaultColumns() = 0;

  // The writer chosen for the run; owned by the subclass that created it.
  TDataWriter* DataWriter() const { return FDataWriter; }
  TDateFormatMatcher* DateFormatMatcher() const { return FDateFormatMatcher.get(); }

 protected:
  TDataWriter* FDataWriter = nullptr;
  std::unique_ptr<TDateFormatMatcher> FDateFormatMatcher;
  bool FWritersCreated = false;
  void EnsureWriters();
};
