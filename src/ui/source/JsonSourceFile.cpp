#include "ui/source/JsonSourceFile.h"

#include <filesystem>

#include "json/FileLineCountCache.h"
#include "json/JsonFormatDetector.h"
#include "json/TextFileUtil.h"

void TJsonSourceFile::Load(const std::string& fileName, const TWorkControl* work) {
  if (Holds(fileName)) return;
  FFile.clear();
  const std::string stamp = FileStampText(fileName);
  FPreview = GetPreviewText(fileName, TFileLineCountCache::LineCount(fileName, work));
  std::error_code ec;
  FArray = std::filesystem::file_size(fileName, ec) > 0 &&
           (TJsonFormatDetector::FirstLineIsArray(fileName) || TJsonFormatDetector::IsOneObjectPerLine(fileName) ||
            TJsonFormatDetector::IsMultipleLineObjects(fileName));
  FFile = fileName;
  FStamp = stamp;
}

bool TJsonSourceFile::Holds(const std::string& fileName) const {
  return !fileName.empty() && fileName == FFile && FileStampText(fileName) == FStamp;
}
