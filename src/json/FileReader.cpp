/*
 * Holds what file readers share. SetFileName checks the file and records its path, its line count
 * and the name shown in the optional FileName column. ColumnCount, GetColumnName and GetValue
 * place that column after the reader's own columns, and every other index goes to the subclass's
 * GetFieldValue.
 */
#include "json/FileReader.h"

#include "infra/DebugHelper.h"
#include "infra/Exception.h"
#include "infra/FileUtil.h"
#include "infra/Log.h"
#include "json/CompressedInput.h"
#include "json/FileLineCountCache.h"
#include "json/TextFileUtil.h"

void TFileReader::SetFileName(const std::string& path) {
  // Existence is checked before size. FFileName is set only after both checks pass, so a throw
  // leaves the earlier file in place.
  if (!FileExists(path)) throw EError("Can not find file: " + path);
  if (GetFileSize(path) == 0) throw EError("The file is empty: " + path);
  FFileName = path;
  // The lines of a compressed file are only known after inflating all of
  // it; they serve the log alone, so they are not counted (-1).
  if (CountsLines()) FLineCount = IsCompressedFile(path) ? -1 : TFileLineCountCache::LineCount(path, &FWork);
  FFileNameValue = ExtractFileName(path);
  // Cuts as many characters from the end as ExtractFileExt returns.
  if (FileNameWithoutExt) {
    const std::string ext = ExtractFileExt(FFileNameValue);
    FFileNameValue.resize(FFileNameValue.size() - ext.size());
  }
}

void TFileReader::DescribeFile() {
  const std::string key = "DescribeFile:" + FFileName;
  // The key is the file name alone, so a second reader on the same file logs nothing.
  if (TDebugHelper::IsDone(key)) return;
  TDebugHelper::MarkDone(key);
  TLogger* log = TLog::GetLogger();
  log->Debug(FFileName);
  log->Debug(GetFileSizeText(FFileName));
  if (CountsLines())
    log->Debug(FLineCount < 0 ? std::string("compressed, lines not counted") : std::to_string(FLineCount) + " lines");
  if (LogsPreview()) log->Debug(GetPreviewText(FFileName, FLineCount));
}

int TFileReader::ColumnCount() const { return static_cast<int>(FColumns.size()) + (AddFileNameColumn ? 1 : 0); }

std::string TFileReader::GetColumnName(int i) {
  // Tested before the range check, since the extra column's index equals FColumns.size(): with 3
  // columns it is index 3.
  if (AddFileNameColumn && i == static_cast<int>(FColumns.size())) return "FileName";
  if (i < 0 || i >= static_cast<int>(FColumns.size())) return {};
  return FColumns[i];
}

std::string_view TFileReader::GetValue(int i) {
  if (AddFileNameColumn && i == static_cast<int>(FColumns.size())) {
    // The flag may change after SetFileName.
    FFileNameValue = ExtractFileName(FFileName);
    if (FileNameWithoutExt) FFileNameValue.resize(FFileNameValue.size() - ExtractFileExt(FFileNameValue).size());
    return FFileNameValue;
  }
  return GetFieldValue(i);
}

std::string TFileReader::GetDescription() const { return "From File: " + FFileName; }

std::string TFileReader::GetBadFileName() const {
  const std::string ext = ExtractFileExt(FFileName);
  const std::string base = FFileName.substr(0, FFileName.size() - ext.size());
  const bool csv = ext == ".txt" || ext == ".xls" || ext == ".xlsx";
  // A .txt, .xls or .xlsx file gets a .csv bad-rows file and any other file a .txt one: "in.json"
  // gives "in_bad.txt".
  return base + "_bad" + (csv ? ".csv" : ".txt");
}
