#include "json/FolderScanner.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "infra/FileUtil.h"
#include "infra/StrUtil.h"

namespace fs = std::filesystem;

void TFolderScanner::Reset() {
  FEntriesSeen = 0;
  FileCount = 0;
  FirstFile.clear();
  Files.clear();
}

bool TFolderScanner::MatchesMask(const std::string& name, const std::string& mask) {
  if (mask == "*.*" || mask == "*") return true;
  // Listing by mask ignores case, as on the platform the masks come from;
  // the extension is then compared exactly by Scan.
  return ::fnmatch(mask.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
}

namespace {

// NTFS lists a folder in name order, case folded; readdir order on Linux file
// systems is arbitrary, so the same order is made here.
bool NameBefore(const std::string& a, const std::string& b) {
  std::string la = LowerCase(a), lb = LowerCase(b);
  return la != lb ? la < lb : a < b;
}

}  // namespace

void TFolderScanner::Scan() {
  std::error_code ec;
  // Several masks may be given, separated by ";".
  const std::vector<std::string> masks = SplitString(Filter, ';');
  auto matches = [&](const std::string& name) {
    for (const std::string& mask : masks) {
      const std::string filterExt = ExtractFileExt(mask);
      if (MatchesMask(name, mask) && (filterExt == ".*" || ExtractFileExt(name) == filterExt)) return true;
    }
    return false;
  };
  std::vector<fs::directory_entry> files;
  std::vector<std::string> subfolders;
  for (fs::directory_iterator it(Folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::directory_entry& entry = *it;
    Work.Step(++FEntriesSeen, -1);
    std::string name = entry.path().filename().string();
    std::error_code typeError;
    if (entry.is_directory(typeError)) {
      // A linked folder is not entered: it may lead back up the tree.
      if (Recursive && !entry.is_symlink(typeError)) subfolders.push_back(name);
      continue;
    }
    if (!matches(name)) continue;
    if (name.find("DS_Store") != std::string::npos) continue;
    files.push_back(entry);
  }
  std::sort(files.begin(), files.end(), [](const fs::directory_entry& a, const fs::directory_entry& b) {
    return NameBefore(a.path().filename().string(), b.path().filename().string());
  });
  std::sort(subfolders.begin(), subfolders.end(), NameBefore);
  for (const fs::directory_entry& entry : files) {
    ++FileCount;
    std::string path = Folder + entry.path().filename().string();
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
