#pragma once
// Lists the files of a folder that match a mask, optionally descending into
// subfolders; the files of a folder, in name order, come before those of its
// subfolders.
#include <string>
#include <vector>

#include "infra/WorkControl.h"

class TFolderScanner {
 public:
  std::string Folder;  // ends with "/"
  std::string Filter = "*.*";
  bool Recursive = false;
  bool KeepEmptyFirst = false;
  int FileCount = 0;
  std::string FirstFile;
  std::vector<std::string> Files;  // full paths, in scan order
  // Entries looked at so far (total unknown) go to its sink; a cancel stops
  // the scan with ECancelled.
  TWorkControl Work;

  void SetFolder(const std::string& folder) { Folder = folder; }
  void SetFilter(const std::string& filter) { Filter = filter; }
  void SetRecursive(bool recursive) { Recursive = recursive; }
  void Reset();
  void Scan();

  // The mask rule alone: "*.*" takes every name, other masks match as in a
  // shell but without regard to case.
  static bool MatchesMask(const std::string& name, const std::string& mask);

 private:
  std::int64_t FEntriesSeen = 0;
};
