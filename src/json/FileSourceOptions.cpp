/*
 * Adds to the base source options one file and an optional URL. Both are saved to and loaded from
 * ini keys and take part in equality and the description. Loading can fetch the URL into the file
 * through Download, which turns every failure into one EError.
 */
#include "json/FileSourceOptions.h"

#include "engine/TableStruct.h"
#include "infra/Exception.h"
#include "infra/FileUtil.h"
#include "infra/IniFile.h"
#include "infra/Log.h"
#include "infra/Settings.h"
#include "infra/StrUtil.h"
#include "json/FileDownloader.h"
#include "json/FileReader.h"

void TFileSourceOptions::SaveToIni(TIniFile& ini, const std::string& section) {
  TSourceOptions::SaveToIni(ini, section);
  ini.WriteString(section, "SourceFile", SourceFile);
  ini.WriteString(section, "SourceUrl", SourceUrl);
}

void TFileSourceOptions::LoadFromIni(TIniFile& ini, const std::string& section) {
  TSourceOptions::LoadFromIni(ini, section);
  SetSourceFile(ini.ReadString(section, "SourceFile", ""));
  // Older ini files name the file "DataFile". SetSourceFile also resets ItemName.
  if (SourceFile.empty()) SetSourceFile(ini.ReadString(section, "DataFile", ""));
  SourceUrl = ini.ReadString(section, "SourceUrl", "");
  // Runs only after SourceFile is set, because the download writes there. An unattended run
  // fetches again even when the file exists.
  if (!SourceUrl.empty() && (Unattended || !FileExists(SourceFile))) Download();
}

bool TFileSourceOptions::Equals(const TDataConvertModel& other) const {
  auto* o = dynamic_cast<const TFileSourceOptions*>(&other);
  if (!o) return false;
  if (SetType == "SetType1To1") {
    // One-to-one sets match by URL when this source has one, else by file. Other set types compare
    // only the base options.
    bool same = SourceUrl.empty() ? SourceFile == o->SourceFile : SourceUrl == o->SourceUrl;
    if (!same) return false;
  }
  return TSourceOptions::Equals(other);
}

std::string TFileSourceOptions::Describe() const {
  std::string text = TSourceOptions::Describe() + "\r\nSourceFile: " + SourceFile;
  if (!SourceUrl.empty()) text += "\r\nSourceUrl: " + SourceUrl;
  return text;
}

void TFileSourceOptions::LoadColumns() {
  // The reader gets the file-name column switches before the base reads the columns, so the
  // FileName column is among them.
  ConfigDataReader();
  TSourceOptions::LoadColumns();
}

void TFileSourceOptions::ConfigDataReader() {
  if (auto* reader = dynamic_cast<TFileReader*>(Reader())) {
    reader->AddFileNameColumn = AddFileNameColumn;
    reader->FileNameWithoutExt = FileNameWithoutExt;
  }
}

void TFileSourceOptions::RefreshTableStruct() {
  SelectAllColumns();
  TableStruct()->SetColumnNames(ColumnNames);
  TableStruct()->ReadSourceSampleForFieldTypes(SampleRows);
}

void TFileSourceOptions::SetSourceFile(const std::string& path) {
  SourceFile = path;
  // "/d/sales.json" gives ItemName "sales", while GetItemName keeps "sales.json".
  ItemName = ChangeFileExt(ExtractFileName(path), "");
}

std::string TFileSourceOptions::GetSourceName() const { return SourceUrl.empty() ? SourceFile : SourceUrl; }

std::string TFileSourceOptions::GetItemName() const { return ExtractFileName(SourceFile); }

void TFileSourceOptions::SetSourceParam(std::string_view name, const std::string& value) {
  if (SameText(name, "url")) SourceUrl = value;
}

std::string TFileSourceOptions::GetSourceParam(std::string_view name) const {
  if (SameText(name, "url")) return SourceUrl;
  if (SameText(name, "datafile")) return SourceFile;
  return {};
}

void TFileSourceOptions::Download() {
  TLogger* log = TLog::GetLogger("cmdline");
  log->Info("Start download");
  log->Info("From " + SourceUrl);
  log->Info("To " + SourceFile);
  TFileDownloader downloader;
  downloader.SetTimeouts(TSettings::DownloadConnectTimeout(), TSettings::DownloadStallTimeout());
  bool failed = false;
  // A settings error fails the download without any transfer.
  std::string failure = TSettings::DownloadSettingsError();
  try {
    if (!failure.empty()) {
      failed = true;
    } else if (!downloader.Download(SourceUrl, SourceFile)) {
      failed = true;
      failure = "Download Stopped.";
    }
  } catch (const std::exception& e) {
    failed = true;
    failure = e.what();
  }
  log->Info("End download");
  // A stop, an exception and a settings error all arrive here after "End download" is logged, so
  // the log is closed in every case.
  if (failed) throw EError("Download exception: " + failure);
}
