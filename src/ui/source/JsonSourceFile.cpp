#include "ui/source/JsonSourceFile.h"

#include "json/FileLineCountCache.h"
#include "json/JsonFileProbe.h"

void TJsonSourceFile::Load(const std::string& fileName, const TWorkControl* work) {
  if (Holds(fileName)) return;
  FFile.clear();
  // One open of the file tells the line count, the preview and the layout.
  const TJsonFileLayout layout = TJsonFileProbe::LayoutWithPreview(fileName, work);
  FPreview = layout.PreviewText;
  FArray = layout.IsArray();
  FFile = fileName;
  FStamp = layout.Stamp;
}

bool TJsonSourceFile::Holds(const std::string& fileName) const {
  return !fileName.empty() && fileName == FFile && FileStampText(fileName) == FStamp;
}
