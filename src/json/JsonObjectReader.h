#pragma once
// One JSON file seen as a sequence of records: a whole document (one
// record), one object per line, or multi-line objects one after another.
#include <cstdint>
#include <string>
#include <string_view>

#include "json/dwsJSON.h"

class TJsonObjectReader {
 public:
  explicit TJsonObjectReader(std::string fileName);
  virtual ~TJsonObjectReader() = default;
  TJsonObjectReader(const TJsonObjectReader&) = delete;
  TJsonObjectReader& operator=(const TJsonObjectReader&) = delete;

  const std::string& FileName() const { return FFileName; }
  std::int64_t RecordCount() const { return FRecordCount; }
  std::int64_t Index() const { return FIndex; }
  const std::string& CurrentText() const { return FCurrentText; }
  // The file line on which the current record's text starts.
  std::int64_t CurrentTextLine() const { return FCurrentLine; }
  // The current record is longer than RecordLimit: CurrentText holds only
  // its first bytes, and the record is to be rejected.
  bool CurrentTooLong() const { return FCurrentTooLong; }
  std::int64_t RecordLimit() const { return FRecordLimit; }
  const TdwsJSONValue* FirstValue() const { return FFirstDoc ? FFirstDoc->Root() : nullptr; }
  const TdwsJSONDocument* FirstDocument() const { return FFirstDoc.get(); }

  virtual void CountRecords() = 0;
  virtual std::int64_t CurrentLineNo() = 0;
  virtual bool IsMultiRecord() const { return false; }
  virtual void Reset();
  virtual void ReadNext() = 0;

  // CurrentText becomes the record with zero-based number n.
  void GotoRecord(std::int64_t n);
  bool HasMoreRecords() const { return FIndex < FRecordCount; }

 protected:
  std::string FFileName;
  std::int64_t FRecordCount = 0;
  std::int64_t FIndex = 0;
  std::string FCurrentText;
  std::int64_t FCurrentLine = 1;
  bool FCurrentTooLong = false;
  // config.ini [Import] MaxRecordBytes when the reader was made; 0: none.
  std::int64_t FRecordLimit;
  TdwsJSONDocumentPtr FFirstDoc;

  // Empties CurrentText; the buffer of a long record is given back.
  void ClearCurrentText();
  // FirstValue from the first of the leading records that parses: one
  // damaged record must not cost the file; raises when none does.
  void ParseFirstRecord();
};

// "record longer than N bytes"
std::string RecordTooLongNote(std::int64_t limit);

// Blanks and control characters off both ends, and a leading U+FEFF.
std::string_view TrimJsonText(std::string_view text);
