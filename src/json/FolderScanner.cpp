#include "json/FolderScanner.h"

#include <fnmatch.h>

#include <filesystem>
#include <system_error>

#include "infra/FileUtil.h"

namespace fs = std::filesystem;

void TFolderScanner::Reset() {
  FileCount = 0;
  FirstFile.clear();
  Files.clear();
}

bool TFolderScanner::MatchesMask(const std::string& name, const std::string& mask) {
  if (mask == "*.*" || mask == "*") return true;
  return ::fnmatch(mask.c_str(), name.c_str(), 0) == 0;
}

void TFolderScanner::Scan() {
  std::error_code ec;
  const std::string filterExt = ExtractFileExt(Filter);
  std::vector<std::string> subfolders;
  for (fs::directory_iterator it(Folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::directory_entry& entry = *it;
    std::string name = entry.path().filename().string();
    std::error_code typeError;
    if (entry.is_directory(typeError)) {
      // A linked folder is not entered: it may lead back up the tree.
      if (Recursive && !entry.is_symlink(typeError)) subfolders.push_back(name);
      continue;
    }
    if (!MatchesMask(name, Filter)) continue;
    if (name.find("DS_Store") != std::string::npos) continue;
    if (filterExt != ".*" && ExtractFileExt(name) != filterExt) continue;
    ++FileCount;
    std::string path = Folder + name;
    if (FirstFile.empty()) {
      std::error_code sizeError;
      auto size = entry.file_size(sizeError);
      if (KeepEmptyFirst || (!sizeError && size != 0)) FirstFile = path;
    }
    Files.push_back(std::move(path));
  }
  if (!Recursive) return;
  std::string saved = Folder;
  for (const std::string& sub : subfolders) {
    Folder = saved + sub + "/";
    Scan();
  }
  Folder = saved;
}
