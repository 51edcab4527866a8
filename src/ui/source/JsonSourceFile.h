#pragma once
// What the JSON source page knows of its file: the text of the File view
// and whether the records form an array (one document array, one object
// per line, or objects over several lines). Read once per file: loading it
// again is free while the file keeps its size and time.
#include <string>

struct TWorkControl;

class TJsonSourceFile {
 public:
  // work reports the line count of a file not seen before.
  void Load(const std::string& fileName, const TWorkControl* work);
  // Loaded, and unchanged since.
  bool Holds(const std::string& fileName) const;
  const std::string& PreviewText() const { return FPreview; }
  bool IsArray() const { return FArray; }

 private:
  std::string FFile;
  std::string FStamp;
  std::string FPreview;
  bool FArray = false;
};
