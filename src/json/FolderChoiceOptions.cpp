/*
 * Makes the files of a folder the items of a source set. Settings go to and from the ini. Refresh
 * rebuilds the scan and the relative names, and AfterLoad repeats it only when the folder, filter
 * or recursion changed. Items are reached by position as full paths and handed to each item's
 * source by ConfigItemSource. After conversion, AfterConvert may move the files with
 * MoveFileNoReplace, which never overwrites.
 */
#include "json/FolderChoiceOptions.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "engine/SourceOptions.h"
#include "infra/Exception.h"
#include "infra/FileUtil.h"
#include "infra/IniFile.h"
#include "infra/IniValue.h"
#include "infra/Log.h"
#include "json/FileSourceOptions.h"

namespace {

// Copies into a target that must not exist yet, then removes the source.
bool CopyAndRemove(const std::string& source, const std::string& target) {
  std::error_code ec;
  // copy_options::none makes the copy fail when the target exists. Errors come back through ec
  // rather than as exceptions.
  if (!std::filesystem::copy_file(source, target, std::filesystem::copy_options::none, ec)) return false;
  if (::unlink(source.c_str()) != 0) {
    // The copy is removed when the source cannot be, so the file does not end up in both places.
    std::filesystem::remove(target, ec);
    return false;
  }
  return true;
}

// Never replaces an existing target, without a window between a check and the move.
bool MoveFileNoReplace(const std::string& source, const std::string& target) {
  // RENAME_NOREPLACE makes the existence check and the move one step; it fails with EEXIST instead
  // of replacing.
  if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EXDEV) return CopyAndRemove(source, target);
  // EINVAL or ENOSYS mean the flag is unsupported. EEXIST and any other error give false.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // link also refuses an existing target. EXDEV or EPERM from it fall back to copying.
  if (::link(source.c_str(), target.c_str()) != 0) {
    return errno == EXDEV || errno == EPERM ? CopyAndRemove(source, target) : false;
  }
  // Both names now refer to the file, so if the source cannot be unlinked the new link is removed
  // again.
  if (::unlink(source.c_str()) != 0) {
    ::unlink(target.c_str());
    return false;
  }
  return true;
}

std::string StripLeadingSlashes(const std::string& text) {
  // "//a/b" gives "a/b", and text of slashes only gives an empty string.
  std::size_t i = text.find_first_not_of('/');
  return i == std::string::npos ? std::string() : text.substr(i);
}

}  // namespace

void TFolderChoiceOptions::SaveToIni(TIniFile& ini, const std::string& section) {
  ini.WriteString(section, "DataFolder", DataFolder);
  ini.WriteBool(section, "Recursive", Recursive);
  ini.WriteString(section, "Filter", Filter);
  ini.WriteBool(section, "MoveFiles", MoveFiles);
  ini.WriteString(section, "MoveToFolder", MoveToFolder);
  // Kept so that an unattended run delivers the same columns as the wizard did.
  ini.WriteBool(section, "FileNameAsColumn", FileNameAsColumn);
  ini.WriteBool(section, "WithoutFileExt", WithoutFileExt);
}

void TFolderChoiceOptions::LoadFromIni(TIniFile& ini, const std::string& section) {
  DataFolder = ini.ReadString(section, "DataFolder", "");
  Recursive = ReadCheckedBool(ini, section, "Recursive", false);
  Filter = ini.ReadString(section, "Filter", "");
  if (Filter.empty()) {
    std::string ext = ini.ReadString(section, "Ext", "");
    // Older ini files keep an extension under "Ext": empty or "all" gives "*.*", and "csv" gives
    // "*.csv".
    Filter = ext.empty() || ext == "all" ? "*.*" : "*." + ext;
  }
  MoveFiles = ReadCheckedBool(ini, section, "MoveFiles", false);
  MoveToFolder = ini.ReadString(section, "MoveToFolder", "");
  FileNameAsColumn = ReadCheckedBool(ini, section, "FileNameAsColumn", false);
  WithoutFileExt = ReadCheckedBool(ini, section, "WithoutFileExt", false);
  Refresh();
}

bool TFolderChoiceOptions::Equals(const TDataConvertModel& other) const {
  auto* o = dynamic_cast<const TFolderChoiceOptions*>(&other);
  // The move and file-name column settings do not affect equality.
  return o && DataFolder == o->DataFolder && Filter == o->Filter && Recursive == o->Recursive;
}

void TFolderChoiceOptions::AfterLoad() {
  if (!FScanned || FScannedKey != ScanKey()) Refresh();
}

std::string TFolderChoiceOptions::Describe() const {
  return TSourceSetChoiceOptions::Describe() + "\r\nDataFolder: " + DataFolder + "\r\nFilter: " + Filter +
         "\r\nRecursive: " + (Recursive ? "1" : "0") + "\r\nFileCount: " + std::to_string(FScanner.FileCount);
}

std::string TFolderChoiceOptions::ScanKey() const {
  // Gives text such as "/data\n*.json\n1", which AfterLoad compares with the key of the last scan.
  return DataFolder + '\n' + Filter + '\n' + (Recursive ? "1" : "0");
}

void TFolderChoiceOptions::Refresh() {
  // The last results are cleared first, so an empty DataFolder leaves no files.
  FScanner.Reset();
  FScanner.SetFolder(IncludeTrailingPathDelimiter(DataFolder));
  FScanner.SetFilter(Filter);
  FScanner.SetRecursive(Recursive);
  if (!DataFolder.empty()) FScanner.Scan();
  FItemNames.clear();
  FItemNames.reserve(FScanner.Files.size());
  for (const std::string& file : FScanner.Files) FItemNames.push_back(ToRelativeName(file));
  FScannedKey = ScanKey();
  FScanned = true;
}

std::string TFolderChoiceOptions::ToRelativeName(const std::string& path) const {
  if (DataFolder.empty()) return path;
  std::size_t at = path.find(DataFolder);
  if (at == std::string::npos) return path;
  // Returns the text after the first occurrence of DataFolder: "/data" and "/data/sub/a.json" give
  // "sub/a.json". A path without DataFolder comes back unchanged.
  return StripLeadingSlashes(path.substr(at + DataFolder.size()));
}

std::string TFolderChoiceOptions::ToFullName(const std::string& name) const {
  if (name.find(DataFolder) != std::string::npos) return name;
  return IncludeTrailingPathDelimiter(DataFolder) + StripLeadingSlashes(name);
}

int TFolderChoiceOptions::IndexOfItem(const std::string& name) const {
  // Full paths are compared exactly, giving -1 when no scanned file matches.
  std::string full = ToFullName(name);
  const auto& files = FScanner.Files;
  for (std::size_t i = 0; i < files.size(); ++i)
    if (files[i] == full) return static_cast<int>(i);
  return -1;
}

std::string TFolderChoiceOptions::GetItemName(int i) {
  if (i < 0 || i >= static_cast<int>(FScanner.Files.size()))
    throw EError("List index out of bounds (" + std::to_string(i) + ")");
  return FScanner.Files[i];
}

void TFolderChoiceOptions::ConfigItemSource(TSourceOptions& source, int index) {
  if (auto* file = dynamic_cast<TFileSourceOptions*>(&source)) {
    file->AddFileNameColumn = FileNameAsColumn;
    file->FileNameWithoutExt = WithoutFileExt;
  }
  source.SetSourceName(GetItemName(index));
}

std::string TFolderChoiceOptions::GetDescription() const { return IncludeTrailingPathDelimiter(DataFolder) + Filter; }

std::string TFolderChoiceOptions::ItemDisplayName(const std::string& name) {
  std::string relative = ToRelativeName(name);
  return ChangeFileExt(relative, "");
}

void TFolderChoiceOptions::AfterConvert(const std::vector<std::string>& converted) {
  if (!MoveFiles) return;
  TLogger* log = TLog::GetLogger();
  for (const std::string& item : converted) {
    std::string source = ToFullName(item);
    std::string target = IncludeTrailingPathDelimiter(MoveToFolder) + ExtractFileName(source);
    // The target keeps only the file name, so same-named files from different subfolders share a
    // target and only the first moves. The result is not checked, and a file that cannot move
    // stays where it is.
    log->Debug("Move file " + source + " to " + target);
    MoveFileNoReplace(source, target);
  }
}
