/*
 * Holds the record walk shared by the object readers: back to the start, on to a numbered record,
 * and finding the first record that parses to serve as FirstValue.
 */
#include "json/JsonObjectReader.h"

#include <exception>

#include "infra/Settings.h"

TJsonObjectReader::TJsonObjectReader(std::string fileName)
    : FFileName(std::move(fileName)), FRecordLimit(TSettings::MaxRecordBytes()) {}

std::string RecordTooLongNote(std::int64_t limit) { return "record longer than " + std::to_string(limit) + " bytes"; }

void TJsonObjectReader::ClearCurrentText() {
  // Buffers over 1 MiB are released, so one huge record does not keep its memory for all later
  // ones.
  if (FCurrentText.capacity() > (1u << 20))
    std::string().swap(FCurrentText);
  else
    FCurrentText.clear();
}

void TJsonObjectReader::Reset() {
  FIndex = 0;
  ClearCurrentText();
  FCurrentTooLong = false;
}

void TJsonObjectReader::GotoRecord(std::int64_t n) {
  Reset();
  ReadNext();
  // Past the last record there is nothing more to read.
  for (std::int64_t i = 0; i < n; ++i) {
    // Once the index has passed the record count, reading stops: the text is emptied and the index
    // set to n + 1.
    if (FIndex > FRecordCount) {
      FCurrentText.clear();
      FIndex = n + 1;
      break;
    }
    ReadNext();
  }
}

std::string_view TrimJsonText(std::string_view s) {
  for (;;) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    // Blanks and UTF-8 byte order marks are taken from the front in any order; only blanks are cut
    // from the back.
    if (s.size() >= 3 && s.compare(0, 3, "\xEF\xBB\xBF") == 0) {
      s.remove_prefix(3);
      continue;
    }
    break;
  }
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

void TJsonObjectReader::ParseFirstRecord() {
  constexpr int kTries = 50;
  std::exception_ptr firstError;
  for (int k = 0; k < kTries; ++k) {
    if (k > 0) {
      if (!HasMoreRecords()) break;
      ReadNext();
    }
    // The head of an over-long record may parse, but it is not the record.
    if (FCurrentTooLong) continue;
    try {
      FFirstDoc = ParseString(TrimJsonText(FCurrentText), jdoOverwrite);
      // The first record is kept whatever it parses to, a later one only as an object. E.g. record
      // 0 throws and record 1 is an object: FirstValue is record 1's, and the walk still ends back
      // at record 0.
      if (k == 0 || (FFirstDoc && FFirstDoc->Root()->Kind() == jvtObject)) break;
    } catch (const std::exception&) {
      if (!firstError) firstError = std::current_exception();
    }
    FFirstDoc.reset();
  }
  if (!FFirstDoc && firstError) std::rethrow_exception(firstError);
  Reset();
  ReadNext();
}
