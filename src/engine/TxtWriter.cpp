/*
 * Builds each output line in FLine: NewRecord clears it, SetValue appends one field and its
 * separator, and Write adds CRLF and hands the line to WriteText. Number columns are written bare
 * only when quoting all is off. FNumeric, one flag per source column, is rebuilt from FFieldTypes
 * whenever quoting, the source names or the table struct change, and again in BeforeWork before
 * the file opens.
 */
#include "engine/TxtWriter.h"

#include "engine/DataReader.h"
#include "engine/FieldType.h"
#include "engine/TableStruct.h"

void TTxtWriter::SetQuoteAll(bool on) {
  FQuoteAll = on;
  ResolveNumeric();
}

void TTxtWriter::SetSourceColumnNames(const std::vector<std::string>& names) {
  FSourceColumnNames = names;
  ResolveNumeric();
}

void TTxtWriter::InitBySourceTableStruct(TTableStruct& tableStruct) {
  TFlatFileWriter::InitBySourceTableStruct(tableStruct);
  ResolveNumeric();
}

void TTxtWriter::ResolveNumeric() {
  // Every flag starts at 0, so with quoting all on, or for a column missing from FFieldTypes, the
  // value is quoted.
  FNumeric.assign(FSourceColumnNames.size(), 0);
  if (FQuoteAll) return;
  for (size_t i = 0; i < FSourceColumnNames.size(); ++i) {
    auto it = FFieldTypes.find(FSourceColumnNames[i]);
    FNumeric[i] = it != FFieldTypes.end() && IsNumberFieldType(it->second);
  }
}

std::string TTxtWriter::HeaderLine() const {
  std::string line;
  for (size_t i = 0; i < FFieldNames.size(); ++i) {
    line += FQuoteChar;
    line += FFieldNames[i];
    line += FQuoteChar;
    // Separators are counted against FFieldNames: three names give "a","b","c" with two commas, or
    // three when a trailing separator is wanted.
    if (i + 1 < FFieldNames.size() || FTrailingSeparator) line += FSeparator;
  }
  line += "\r\n";
  return line;
}

void TTxtWriter::BeforeWork() {
  ResolveNumeric();
  OpenFile();
  if (FHeader) WriteText(HeaderLine());
}

void TTxtWriter::SetValue(int i, std::string_view value) {
  if (IsNullValue(value)) {
    // No value at all: nothing between the separators, unlike the quoted
    // text "null".
  } else if (!FQuoteAll && i >= 0 && static_cast<size_t>(i) < FNumeric.size() && FNumeric[i]) {
    // Numbers go out unchanged: no quoting, no doubling, no line-break removal.
    FLine.append(value);
  } else {
    FLine += FQuoteChar;
    for (char c : value) {
      // Quotes are doubled only when the quote character is '"'; with another quote character a
      // '"' inside a value is copied as it is.
      if (c == '"' && FQuoteChar == '"') {
        FLine += "\"\"";
      } else if (FRemoveLineBreaks && c == '\r') {
        // With line-break removal on, CR becomes a space and LF is dropped, so "a\r\nb" is written
        // as "a b".
        FLine += ' ';
      } else if (FRemoveLineBreaks && c == '\n') {
        // dropped
      } else {
        FLine += c;
      }
    }
    FLine += FQuoteChar;
  }
  // The separator follows every field but the one at FFieldNames' last index, unless a trailing
  // separator is wanted.
  if (static_cast<size_t>(i) + 1 < FFieldNames.size() || FTrailingSeparator) FLine += FSeparator;
}

void TTxtWriter::Write() {
  FLine += "\r\n";
  WriteText(FLine);
}
