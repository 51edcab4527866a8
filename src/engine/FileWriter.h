#pragma once
// A writer that knows its columns and its target path. Markers "#yyyy#",
// "#mm#", "#dd#", "#hh#", "#mi#", "#ss#" (any case) in the path are expanded
// from one reading of the clock.
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "engine/DataWriter.h"
#include "engine/FieldType.h"

class TFileWriter : public TDataWriter {
 public:
  void SetEncoding(const std::string& name) { FEncoding = name; }
  const std::string& Encoding() const { return FEncoding; }
  void SetFileName(const std::string& path);
  // Expands the markers with the given local time.
  void SetFileName(const std::string& path, const std::tm& now);
  const std::string& FileName() const { return FFileName; }
  const std::string& ExpandedFileName() const { return FExpandedFileName; }
  void SetFieldNames(const std::vector<std::string>& names) { FFieldNames = names; }
  std::vector<std::string> GetFieldNames() override { return FFieldNames; }
  std::string GetDescription() override { return "To File: " + FExpandedFileName; }
  void InitBySourceTableStruct(TTableStruct& tableStruct) override;

  static std::string ExpandFileName(const std::string& path, const std::tm& now);

 protected:
  std::string FTableName;
  std::map<std::string, TFieldType> FFieldTypes;
  std::string FEncoding = "ANSI";
  std::string FFileName;
  std::string FExpandedFileName;
  std::vector<std::string> FFieldNames;
  std::vector<std::string> FSourceColumnNames;
};
