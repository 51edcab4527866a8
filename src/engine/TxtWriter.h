/*
 * Holds the text writer's settings and per-record hooks. By default it uses a comma and '"',
 * writes no header, quotes every value and removes line breaks inside values. SetQuoteAll and
 * SetSourceColumnNames recompute the number-column flags at once. The other setters only store
 * their value, which takes effect on the next header or line built.
 */
#pragma once
// Turns records into quoted, separated lines ended by CRLF.
#include <string>
#include <string_view>
#include <vector>

#include "engine/FlatFileWriter.h"

class TTxtWriter : public TFlatFileWriter {
 public:
  void SetSeparator(const std::string& separator) { FSeparator = separator; }
  void SetQuoteChar(char quote) { FQuoteChar = quote; }
  void SetHeader(bool header) { FHeader = header; }
  void SetTrailingSeparator(bool on) { FTrailingSeparator = on; }
  void SetQuoteAll(bool on);
  void SetRemoveLineBreaks(bool on) { FRemoveLineBreaks = on; }
  void SetSourceColumnNames(const std::vector<std::string>& names);
  void InitBySourceTableStruct(TTableStruct& tableStruct) override;

  void BeforeWork() override;
  void NewRecord() override { FLine.clear(); }
  void SetValue(int i, std::string_view value) override;
  void Write() override;

  std::string HeaderLine() const;
  const std::string& CurrentLine() const { return FLine; }

 private:
  void ResolveNumeric();

  std::string FLine;
  std::string FSeparator = ",";
  char FQuoteChar = '"';
  bool FHeader = false;
  bool FTrailingSeparator = false;
  bool FQuoteAll = true;
  bool FRemoveLineBreaks = true;
  std::vector<char> FNumeric;  // per column: written unquoted when not quoting all
};
