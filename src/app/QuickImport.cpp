#include "app/QuickImport.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unordered_set>

#include "app/ChildTablesDesign.h"
#include "app/QuickImportChildPlan.h"
#include "app/QuickImportProgress.h"
#include "engine/BadFileCreator.h"
#include "engine/ConvertItem.h"
#include "engine/ConvertSession.h"
#include "engine/ConvertSessionExecutor.h"
#include "engine/ConvertSessionObjectFactory.h"
#include "engine/NItemSourceSetOptions.h"
#include "engine/RunAccount.h"
#include "infra/Exception.h"
#include "infra/FileUtil.h"
#include "infra/Logger.h"
#include "infra/MyIniFile.h"
#include "infra/Settings.h"
#include "infra/StrUtil.h"
#include "infra/WorkControl.h"
#include "json/FileDownloader.h"
#include "json/FolderChoiceOptions.h"
#include "json/FolderScanner.h"
#include "json/JsonNodeCache.h"
#include "json/JsonObjectReader.h"
#include "json/JsonReader.h"
#include "json/JsonSourceOptions.h"
#include "json/StreamedJsonObjectReader.h"
#include "sqlite/DBDictionary.h"
#include "sqlite/DBObjectFactory.h"
#include "sqlite/SqliteBackup.h"
#include "sqlite/SqliteQuery.h"
#include "sqlite/TableCreator.h"
#include "sqlite/TableDestOptions.h"
#include "sqlite/TableInfo.h"
#include "sqlite/UniSqlExecutor.h"
#include "valueparse/DateFormatParser.h"

namespace fs = std::filesystem;

namespace {

// The files of a folder that a quick import reads, compressed or not.
const char kFolderFilter[] = "*.json;*.jsonl;*.json.gz;*.jsonl.gz;*.json.zst;*.jsonl.zst";

bool IsUrl(const std::string& s) {
  const std::string lower = LowerCase(s.substr(0, 8));
  return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

std::string Absolute(const std::string& path) {
  std::error_code ec;
  const fs::path p = fs::absolute(path, ec);
  return ec ? path : p.lexically_normal().string();
}

// "orders.jsonl.gz" -> "orders".
std::string BaseName(const std::string& path) {
  std::string name = ExtractFileName(ExcludeTrailingPathDelimiter(path));
  for (const char* ext : {".gz", ".zst"})
    if (name.size() > std::strlen(ext) && SameText(ExtractFileExt(name), ext))
      name.resize(name.size() - std::strlen(ext));
  const std::string ext = ExtractFileExt(name);
  if (ext.size() < name.size()) name.resize(name.size() - ext.size());
  return name;
}

// The automatic map's second try: path separators read as "_".
std::string CleanName(std::string_view name) {
  std::string out(Trim(name));
  for (char& c : out)
    if (c == '.' || c == ':' || c == '\\' || c == '/') c = '_';
  return out;
}

// Where the bad file of a source goes (beside it, as the file reader names it).
std::string BadFileOf(const std::string& source) {
  const std::string ext = ExtractFileExt(source);
  return source.substr(0, source.size() - ext.size()) + "_bad.txt";
}

bool IsDateType(const std::string& type) { return ContainsText(type, "DATE") || ContainsText(type, "TIME"); }

std::string Seconds(std::int64_t ms) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f s", ms / 1000.0);
  return buf;
}

}  // namespace

TQuickImport::TQuickImport(TDBObjectFactory* dest, TConvertSessionObjectFactory* sessions, TLogger* logger,
                           std::string logFile)
    : FDest(dest), FSessions(sessions), FLogger(logger), FLogFile(std::move(logFile)) {
  FTerminal = ::isatty(STDERR_FILENO) == 1;
}

TQuickImport::~TQuickImport() { Cleanup(); }

// Temporary files live in a folder of this run's own (mode 0700, a fresh
// name), so nobody can plant a link where they are written.
std::string TQuickImport::TempPath(const std::string& name) {
  if (FTempDir.empty()) {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "ferrolune-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
      throw EInOutError("Cannot create a temporary folder in " + base.string() + ": " + std::strerror(errno));
    FTempDir = pattern;
  }
  return JoinPath(FTempDir, name);
}

void TQuickImport::Say(const std::string& text, bool error) const {
  if (FLogger) {
    if (error)
      FLogger->Error(text);
    else
      FLogger->Info(text);
  }
  std::fputs(("ferrolune: " + text + "\n").c_str(), FOut);
  std::fflush(FOut);
}

int TQuickImport::Run(const TNameValueList& params) {
  int status = 1;
  try {
    FOptions = TQuickImportOptions::Parse(params);
    if (Trim(params.Value("sqlite_database")).empty())
      throw EError("Option sqlite_database: the SQLite database file to import into is needed.");
    if (!FDest) throw EError("No destination database.");
    ResolveSource();
    Logon(params);
    FDataItem = FOptions.DataItem.empty() ? DefaultDataItem(FSourceFile) : FOptions.DataItem;
    const std::string wanted = FOptions.Table.empty() ? DefaultTableName() : FOptions.Table;
    FTable = wanted;
    for (const std::string& t : FDest->GetDictionary()->GetTables(FDest->GetDictionary()->GetDefaultSchema()))
      if (SameText(t, wanted)) {
        FTable = t;
        FTableExists = true;
      }
    if (FTableExists)
      MapToTable(FTable);
    else
      PlanTable();
    BuildSession();
    // A session that could not be written or replayed is refused before the
    // table is made.
    if (!FOptions.SaveSession.empty()) CheckSessionCanBeSaved();
    if (!FTableExists) CreatePlannedTable();
    CreateChildTables();
    if (!FOptions.SaveSession.empty()) SaveSession();
    status = Execute();
  } catch (const std::exception& e) {
    if (const int signal = ProcessStopRequest().Signal()) {
      // Interrupted while the source was fetched or looked at.
      Say("Stopped by " + SignalName(signal) + " before the import began; nothing was written.");
      status = 2;
    } else {
      Say(e.what(), true);
      status = 1;
    }
    RemoveCreatedDatabase();
  }
  Cleanup();
  return status;
}

void TQuickImport::RemoveCreatedDatabase() {
  // Only a file this run made and left without a table of ours; one that
  // has a table by now (another process's) stays.
  if (FCreatedDb.empty() || FTableCreated || !FDest) return;
  TDBDictionary* dictionary = FDest->GetDictionary();
  try {
    if (FDest->GetLogon()->IsConnected() && !dictionary->GetTables(dictionary->GetDefaultSchema()).empty()) return;
  } catch (const std::exception&) {
    return;
  }
  FDest->GetLogon()->Disconnect();
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) DeleteFile(FCreatedDb + suffix);
  FCreatedDb.clear();
}

void TQuickImport::ResolveSource() {
  const std::string& s = FOptions.Source;
  if (s == "-") {
    if (::isatty(STDIN_FILENO) == 1)
      throw EError(
          "Option source: standard input is a terminal; pipe the JSON in, e.g. zcat x.jsonl.gz | ferrolune source=- "
          "...");
    // Read more than once (layout, columns, rows): kept in a file meanwhile.
    FSourceFile = TempPath("stdin.json");
    FTempFiles.push_back(FSourceFile);
    std::FILE* out = std::fopen(FSourceFile.c_str(), "wb");
    if (!out) throw EInOutError("Cannot create \"" + FSourceFile + "\": " + std::strerror(errno));
    std::string buf(1u << 20, '\0');
    std::size_t total = 0;
    for (;;) {
      const ssize_t got = ::read(STDIN_FILENO, buf.data(), buf.size());
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      if (std::fwrite(buf.data(), 1, static_cast<std::size_t>(got), out) != static_cast<std::size_t>(got)) {
        std::fclose(out);
        throw EInOutError("Cannot write \"" + FSourceFile + "\": " + std::strerror(errno));
      }
      total += static_cast<std::size_t>(got);
    }
    if (std::fclose(out) != 0) throw EInOutError("Cannot write \"" + FSourceFile + "\": " + std::strerror(errno));
    // Ctrl+C in a pipeline also ends the writer: what came is not the source.
    if (ProcessStopRequest().Requested()) throw ECancelled();
    if (total == 0) throw EError("Option source: standard input is empty.");
  } else if (IsUrl(s)) {
    FSourceUrl = s;
    std::string name = s.substr(0, s.find_first_of("?#"));
    name = ExtractFileName(name);
    if (name.empty()) name = "download.json";
    FSourceFile = TempPath(name);
    FTempFiles.push_back(FSourceFile);
    TFileDownloader downloader;
    // As a session's download: config.ini [Download] decides how long to wait.
    downloader.SetTimeouts(TSettings::DownloadConnectTimeout(), TSettings::DownloadStallTimeout());
    try {
      if (!TSettings::DownloadSettingsError().empty()) throw EError(TSettings::DownloadSettingsError());
      if (!downloader.Download(FSourceUrl, FSourceFile)) throw EError("Download Stopped.");
    } catch (const std::exception& e) {
      throw EError("Download exception: " + std::string(e.what()));
    }
  } else if (DirectoryExists(s)) {
    FFolder = ExcludeTrailingPathDelimiter(Absolute(s));
    TFolderScanner scanner;
    scanner.Folder = FFolder + "/";
    scanner.Filter = kFolderFilter;
    scanner.Scan();
    FFiles = scanner.Files;
    if (FFiles.empty()) throw EError("Option source: the folder \"" + s + "\" holds no .json or .jsonl file.");
    FSourceFile = scanner.FirstFile.empty() ? FFiles.front() : scanner.FirstFile;
    return;
  } else if (FileExists(s)) {
    FSourceFile = Absolute(s);
  } else {
    throw EError("Option source: \"" + s + "\" is not a file, a folder or an http(s) URL.");
  }
  if (GetFileSize(FSourceFile) <= 0) throw EError("The file is empty: " + s);
  FFiles = {FSourceFile};
}

void TQuickImport::Logon(const TNameValueList& params) {
  FRealDb = Absolute(std::string(Trim(params.Value("sqlite_database"))));
  TNameValueList logon;
  for (const auto& [name, value] : params)
    if (!SameText(name, "sqlite_database")) logon.Add(name, value);
  std::string db = FRealDb;
  if (FOptions.DryRun) {
    // Everything runs on a copy that is thrown away.
    FDryRunDb = TempPath("dry-run.db");
    FTempFiles.push_back(FDryRunDb);
    // SQLite makes the copy: a hot journal a killed run left is rolled back
    // and a WAL's pages are included, so the copy holds what the real run
    // will find.
    if (FileExists(FRealDb)) TSqliteBackup::CopyFile(FRealDb, FDryRunDb);
    for (const char* suffix : {"-journal", "-wal", "-shm"}) FTempFiles.push_back(FDryRunDb + suffix);
    db = FDryRunDb;
  }
  logon.Add("sqlite_database", db);
  // A session's logon never creates its file; the one-command import starts
  // from nothing on purpose, so a missing database is created here.
  if (!FileExists(db)) {
    FDest->GetLogon()->CreateDatabaseFile(db);
    FCreatedDb = db;
  }
  if (!FDest->GetLogon()->LogonFromCmdLine(logon)) throw EError("Can not logon the database " + FRealDb + ".");
}

std::string TQuickImport::DefaultDataItem(const std::string& file) const {
  // Records one after another, or a document whose root is an array, are
  // the root "[]". A document is looked at as a stream, not read whole.
  if (!TJsonNodeCache::IsWholeDocument(file)) return "[]";
  if (!TJsonNodeCache::HoldsDocument(file)) {
    const auto root = TStreamedJsonObjectReader::Get(file, "{}");
    if (root->RootKind() == '[') return "[]";
    if (root->RootKind() == '{' && root->RootNamesComplete())
      return root->RootNames().size() == 1 ? "{}|" + root->RootNames().front() : "{}";
  } else if (const TdwsJSONValue* r = TJsonNodeCache::GetReader(file)->FirstValue(); r && r->Kind() == jvtArray) {
    return "[]";
  }
  TJsonReader reader;
  reader.StreamDocuments = true;
  reader.SetFileName(file);
  reader.DataItem = "{}";
  reader.Open();
  const std::vector<std::string> names = reader.TopNames();
  reader.Close();
  if (names.size() == 1) return "{}|" + names.front();
  return "{}";
}

std::string TQuickImport::DefaultTableName() const {
  std::string name;
  if (FDataItem.find('|') != std::string::npos) name = DeriveItemName(FDataItem);
  if (name.empty()) {
    if (!FFolder.empty())
      name = ExtractFileName(FFolder);
    else if (FOptions.Source != "-")
      name = BaseName(FSourceUrl.empty() ? FSourceFile : FSourceUrl.substr(0, FSourceUrl.find_first_of("?#")));
  }
  if (name.empty()) throw EError("Option table: needed when the source has no name (standard input).");
  std::unique_ptr<TTableCreator> creator = TDBObjectFactory::CreateTableCreator(FDest->GetDBType());
  return creator->NormalizeTableName(name);
}

void TQuickImport::ConfigReader(TJsonReader& reader, const std::string& file) const {
  reader.SetFileName(file);
  reader.SubLevel = FOptions.Sublevel;
  reader.RecordOn = FOptions.RecordOn;
  reader.ArrayDataMode = FOptions.ArrayDataMode;
  reader.DataItem = FDataItem;
  reader.StreamDocuments = true;
}

std::vector<std::string> TQuickImport::SourceColumns() {
  // Every member of every record is a column, also one that first shows up
  // late in the file or in a later file of a folder.
  std::vector<std::string> names;
  std::unordered_set<std::string> seen;
  TQuickImportProgress display(FTerminal, FOut);
  std::int64_t records = 0;
  for (const std::string& file : FFiles) {
    TJsonReader reader;
    ConfigReader(reader, file);
    reader.GrowColumns = true;
    try {
      reader.Open();
      while (reader.HasNext()) {
        if (FChildPlan && reader.CurrentChildRows()) FChildPlan->Observe(*reader.CurrentChildRows());
        reader.Next();
        if ((++records & 1023) == 0) display.ShowScan(records);
      }
    } catch (const EError&) {
      // The run meets the same fault at its place and reports it in its
      // account (with the rows kept or rolled back); the names found so far
      // still count.
    }
    for (const std::string& name : reader.Columns())
      if (seen.insert(LowerCase(name)).second) names.push_back(name);
    reader.Close();
  }
  return names;
}

void TQuickImport::MapToTable(const std::string& table) {
  TDBDictionary* dictionary = FDest->GetDictionary();
  std::unique_ptr<TTableInfo> info = dictionary->GetTableInfo(dictionary->GetDefaultSchema(), table);
  const std::vector<std::string>& fields = info->ColumnNames;
  std::vector<bool> used(fields.size(), false);
  auto find = [&](const std::string& name) {
    for (std::size_t k = 0; k < fields.size(); ++k)
      if (!used[k] && SameText(fields[k], name)) return static_cast<int>(k);
    return -1;
  };
  TDateFormatParser parser;
  if (ChildMode()) FChildPlan = std::make_unique<TQuickImportChildPlan>();
  for (const std::string& column : SourceColumns()) {
    int k = find(std::string(Trim(column)));
    if (k < 0) k = find(CleanName(column));
    if (k < 0) {
      FLeftOut.push_back(column);
      continue;
    }
    used[k] = true;
    FSourceNames.push_back(column);
    FFieldNames.push_back(fields[k]);
    std::string format = FOptions.DateFormats.Value(fields[k]);
    if (format.empty()) format = FOptions.DateFormats.Value(column);
    if (format.empty() && IsDateType(info->Types.Value(fields[k])))
      format = std::string(TDateFormatParser::kAutoDetect);
    if (!format.empty()) FFormats.SetValue(fields[k], format);
  }
  if (!FSourceNames.empty()) ResolveUpdateKey();
  if (FSourceNames.empty()) {
    std::string fieldList;
    for (const std::string& f : fields) fieldList += (fieldList.empty() ? "" : ", ") + f;
    throw EError("No source column matches a field of table " + table + " (its fields: " + fieldList + ").");
  }
  if (FChildPlan && !FChildPlan->Empty()) {
    // The children refer to the update key, or to the rowid by its name.
    std::string key = FOptions.LoadType == "Update" || FOptions.LoadType == "Upsert" ? FOptions.UpdateKey : "";
    if (key.empty())
      for (const std::string& f : fields)
        if (info->IsPrimaryKey(f) && SameText(info->Types.Value(f), "INTEGER")) key = f;
    PlanChildTables(key, key.empty() ? std::string() : info->Types.Value(key));
  }
}

void TQuickImport::PlanTable() {
  TQuickImportTypeScan scan;
  // A column with a given date format needs no detection.
  for (const auto& [column, format] : FOptions.DateFormats) scan.KnownDateColumns.push_back(LowerCase(column));
  TQuickImportProgress display(FTerminal, FOut);
  scan.OnProgress = [&](std::int64_t n) {
    display.ShowScan(n);
    if (ProcessStopRequest().Requested()) throw ECancelled();
  };
  if (ChildMode()) FChildPlan = std::make_unique<TQuickImportChildPlan>();
  for (const std::string& file : FFiles) {
    TJsonReader reader;
    ConfigReader(reader, file);
    reader.GrowColumns = true;
    reader.Open();
    if (FChildPlan)
      scan.OnRecord = [&] {
        if (const TChildRecord* rows = reader.CurrentChildRows()) FChildPlan->Observe(*rows);
      };
    scan.Scan(reader);
    scan.OnRecord = nullptr;
    reader.Close();
  }
  const std::vector<TScannedColumn> columns = scan.Result();
  if (columns.empty()) throw EError("The source holds no column to make table " + FTable + " from.");
  FTableCreator = TDBObjectFactory::CreateTableCreator(FDest->GetDBType());
  TTableCreator* creator = FTableCreator.get();
  FPlannedTable = std::make_unique<TTableInfo>();
  TTableInfo& info = *FPlannedTable;
  info.Schema = FDest->GetDictionary()->GetDefaultSchema();
  info.TableName = FTable;
  std::vector<std::string> usedLower;
  for (const TScannedColumn& c : columns) {
    std::string field = creator->NormalizeFieldName(c.Name);
    if (field.empty()) field = "value";
    std::string name = field;
    for (int n = 2; std::find(usedLower.begin(), usedLower.end(), LowerCase(name)) != usedLower.end(); ++n)
      name = field + "_" + std::to_string(n);
    usedLower.push_back(LowerCase(name));
    std::string type = c.Type;
    std::string format = FOptions.DateFormats.Value(name);
    if (format.empty()) format = FOptions.DateFormats.Value(c.Name);
    if (!format.empty()) {
      if (!IsDateType(type)) type = ContainsText(format, "hh") ? "DATETIME" : "DATE";
    } else {
      format = c.DateFormat;
    }
    info.ColumnNames.push_back(name);
    info.Types.SetValue(name, type);
    FSourceNames.push_back(c.Name);
    FFieldNames.push_back(name);
    if (!format.empty()) FFormats.SetValue(name, format);
  }
  ResolveUpdateKey();
  // Update and upsert find rows by the key: the new table makes it its
  // primary key. Declared INTEGER it would be the rowid, which SQLite fills
  // in for a record without a key; INT has the same affinity and is not.
  if (!FOptions.UpdateKey.empty()) {
    info.PrimaryKeys.SetValue(FOptions.UpdateKey, TTableInfo::kTrue);
    if (SameText(info.Types.Value(FOptions.UpdateKey), "INTEGER")) info.Types.SetValue(FOptions.UpdateKey, "INT");
  }
  std::string childKey = FOptions.UpdateKey;
  if (FChildPlan && !FChildPlan->Empty() && childKey.empty()) {
    // The children refer to the row's rowid: named, so that a foreign key
    // can point at it.
    childKey = TChildTablesDesign::AddParentKey(info);
  }
  creator->SetTableInfo(&info);
  creator->SetExecutor(FDest->GetSqlExecutor());
  creator->Build();
  FCreateSql.clear();
  for (char c : creator->GetSqlText())
    if (c != '\r') FCreateSql += c;
  while (!FCreateSql.empty() && static_cast<unsigned char>(FCreateSql.back()) <= ' ') FCreateSql.pop_back();
  if (FChildPlan && !FChildPlan->Empty()) PlanChildTables(childKey, info.Types.Value(childKey));
}

bool TQuickImport::ChildMode() const { return FOptions.ArrayDataMode == kChildTables; }

void TQuickImport::PlanChildTables(const std::string& key, const std::string& keyType) {
  TDBDictionary* dictionary = FDest->GetDictionary();
  const std::vector<std::string> existing = dictionary->GetTables(dictionary->GetDefaultSchema());
  const std::vector<std::string> names = FChildPlan->TableNames(FTable);
  const bool allThere = std::all_of(names.begin(), names.end(), [&](const std::string& n) {
    return std::any_of(existing.begin(), existing.end(), [&](const std::string& e) { return SameText(e, n); });
  });
  if (allThere) return;
  if (key.empty())
    throw EError("Option array_data=child: table " + FTable +
                 " has no INTEGER PRIMARY KEY for the rows of its child tables to refer to; import into a new "
                 "table, or name its key with load_type=upsert update_key=.");
  std::unique_ptr<TTableCreator> creator = TDBObjectFactory::CreateTableCreator(FDest->GetDBType());
  const bool updates = FOptions.LoadType == "Update" || FOptions.LoadType == "Upsert";
  FChildStatements =
      FChildPlan->Statements(*creator, FTable, key, keyType.empty() ? "INTEGER" : keyType, existing, updates);
  for (const std::string& sql : FChildStatements) FCreateSql += (FCreateSql.empty() ? "" : "\n") + sql;
}

void TQuickImport::CreateChildTables() {
  for (const std::string& sql : FChildStatements)
    if (!FDest->GetSqlExecutor()->Execute(sql)) throw EError("Can not run: " + sql);
  if (!FChildStatements.empty()) FTableCreated = true;
}

void TQuickImport::CreatePlannedTable() {
  if (!FTableCreator->Run()) throw EError("Can not create table " + FTable + ".");
  FTableCreated = true;
}

void TQuickImport::ResolveUpdateKey() {
  if (FOptions.LoadType != "Update" && FOptions.LoadType != "Upsert") return;
  const std::string key(Trim(FOptions.UpdateKey));
  for (std::size_t i = 0; i < FFieldNames.size(); ++i)
    if (SameText(FFieldNames[i], key) || SameText(FSourceNames[i], key)) {
      FOptions.UpdateKey = FFieldNames[i];
      return;
    }
  std::string list;
  for (const std::string& f : FFieldNames) list += (list.empty() ? "" : ", ") + f;
  throw EError("Option update_key: \"" + key + "\" is not one of the imported columns (" + list + ").");
}

void TQuickImport::BuildSession() {
  FSession = FSessions->NewSession(FFolder.empty() ? "JsonToTable" : "JsonSetToTable");
  TConvertTypeOptions* type = FSession->TypeOptions();
  if (FFolder.empty()) type->SourceStoreType = FSourceUrl.empty() ? "File" : "Url";
  auto* source = dynamic_cast<TJsonSourceOptions*>(FSession->SourceOptions());
  auto* dest = dynamic_cast<TTableDestOptions*>(FSession->DestOptions());
  if (!source || !dest) throw EError("The JSON-to-table session classes are not registered.");
  if (!FFolder.empty()) {
    auto* set = dynamic_cast<TNItemSourceSetOptions*>(FSession->SourceSet());
    auto* choice = set ? dynamic_cast<TFolderChoiceOptions*>(set->Choice()) : nullptr;
    if (!choice) throw EError("The folder source classes are not registered.");
    choice->DataFolder = FFolder;
    choice->Filter = kFolderFilter;
    choice->Refresh();
    source->SetSourceFile(FSourceFile);
  } else {
    source->SetSourceFile(FSourceFile);
    source->SourceUrl = FSourceUrl;
  }
  source->SetDataItem(FDataItem);
  source->Sublevel = FOptions.Sublevel;
  source->RecordOn = FOptions.RecordOn;
  source->ArrayDataMode = FOptions.ArrayDataMode;
  source->SelectedColumnNames = FSourceNames;
  source->MapColumns = true;
  dest->TableOptions.TableName = FTable;
  dest->TableOptions.LoadType = FOptions.LoadType;
  // A key only means something (and is only saved) for update and upsert.
  if (FOptions.LoadType == "Update" || FOptions.LoadType == "Upsert") dest->TableOptions.UpdateKey = FOptions.UpdateKey;
  dest->ClearColumns();
  // JSON null and a missing member are NULL by themselves; a text becomes
  // NULL only when asked (nullif=).
  for (const std::string& field : FFieldNames) dest->AddColumn(field, FFormats.Value(field), FOptions.NullIf, false);
  TConvertRowsSelectOptions* rows = FSession->RowsSelect();
  if (FOptions.SkipRows > 0 || FOptions.ConvertRows > 0) {
    rows->LoadRowsType = "part";
    rows->SkipRows = FOptions.SkipRows;
    rows->LoadRows = FOptions.ConvertRows > 0 ? FOptions.ConvertRows : INT32_MAX;
  }
  FSession->Misc()->ErrorsToAllow = FOptions.ErrorsToAllow;
}

void TQuickImport::CheckSessionCanBeSaved() {
  const std::string& path = FOptions.SaveSession;
  const std::string ext = ExtractFileExt(path);
  const std::string wantedExt = FFolder.empty() ? ".jif" : ".jin";
  if (ext != wantedExt)
    throw EError("Option save_session: a " + std::string(FFolder.empty() ? "file" : "folder") + " source is saved as " +
                 wantedExt + ", not " + ext + ".");
  // The file can be written (made and removed again when new).
  const bool existed = FileExists(path);
  std::FILE* f = std::fopen(path.c_str(), "ab");
  if (!f) throw EInOutError("Option save_session: cannot write \"" + path + "\": " + std::strerror(errno) + ".");
  std::fclose(f);
  if (!existed) DeleteFile(path);
  // What is written reads back as the same lists (names holding the lists'
  // separators or line breaks are kept encoded; anything else that would
  // not survive the file is refused here).
  const std::string probe = TempPath("session-check" + wantedExt);
  FTempFiles.push_back(probe);
  FSession->SaveOptions(probe);
  std::unique_ptr<TConvertSession> copy = FSessions->NewSession(FFolder.empty() ? "JsonToTable" : "JsonSetToTable");
  bool same = false;
  try {
    TMyIniFile ini(probe);
    copy->SourceOptions()->LoadFromIni(ini, "Load");
    copy->DestOptions()->LoadFromIni(ini, "Load");
    auto* dest = dynamic_cast<TTableDestOptions*>(FSession->DestOptions());
    auto* read = dynamic_cast<TTableDestOptions*>(copy->DestOptions());
    same = dest && read &&
           copy->SourceOptions()->SelectedColumnNames == FSession->SourceOptions()->SelectedColumnNames &&
           read->TDestOptions::Equals(*dest) && read->TableOptions.TableName == dest->TableOptions.TableName &&
           read->TableOptions.UpdateKey == dest->TableOptions.UpdateKey;
  } catch (const std::exception&) {
    same = false;
  }
  if (!same)
    throw EError(
        "Option save_session: the session would not read back as it ran (a column name or the nullif text "
        "cannot be kept in a session file); nothing was run. Rename the members, or run without "
        "save_session=.");
}

void TQuickImport::SaveSession() {
  std::string path = FOptions.SaveSession;
  if (FileExists(path)) {
    std::error_code ec;
    fs::copy_file(path, path + ".bak", fs::copy_options::overwrite_existing, ec);
    DeleteFile(path);
  }
  // Standard input and a download live in this run's temporary folder; the
  // session keeps its own copy beside the session file ("orders-stdin.json",
  // "orders-data.jsonl.gz"), which a replay of a URL fetches afresh.
  if (FOptions.Source == "-" || !FSourceUrl.empty()) {
    const std::string absolute = Absolute(path);
    const std::string base = ChangeFileExt(ExtractFileName(absolute), "");
    const std::string kept = JoinPath(ExtractFileDir(absolute),
                                      base + "-" + (FSourceUrl.empty() ? "stdin.json" : ExtractFileName(FSourceFile)));
    std::error_code ec;
    fs::copy_file(FSourceFile, kept, fs::copy_options::overwrite_existing, ec);
    if (ec) throw EInOutError("Cannot copy the source to \"" + kept + "\": " + ec.message());
    FSession->SourceOptions()->SetSourceName(kept);
    if (FOptions.Source == "-") Say("standard input kept in " + kept + " for the saved session");
  }
  FSession->SaveToFile(path);
  // The database goes with the session, so that session=FILE alone replays it.
  if (!FOptions.DryRun) FDest->GetLogon()->Option()->SaveToIni(path, "TargetDB");
  Say("session saved to " + path);
}

int TQuickImport::Execute() {
  // A dry run leaves nothing beside the sources: bad files it makes move to
  // the temporary folder.
  std::vector<std::string> newBadFiles;
  if (FOptions.DryRun)
    for (const std::string& file : FFiles)
      if (!FileExists(BadFileOf(file))) newBadFiles.push_back(BadFileOf(file));
  TAccountWording wording;
  wording.Table = FTable;
  wording.SkipName = "skip_rows=";
  wording.LimitName = "errors_to_allow=";
  wording.WouldBe = FOptions.DryRun;
  TQuickImportProgress progress(FTerminal, FOut);
  progress.SetLogFile(FLogFile);
  progress.SetAccountWording(wording);
  std::unique_ptr<TConvertSessionExecutor> executor = FSessions->CreateExecutor();
  executor->SetSession(FSession.get());
  executor->SetOutputer(&progress);
  executor->SetUnattended(true);
  // SIGINT and SIGTERM stop the run as the Stop button does.
  executor->SetWorkControl(TWorkControl{nullptr, &ProcessStopRequest()});
  const std::int64_t start = TConvertStatus::NowMs();
  executor->Execute();
  const std::int64_t elapsed = TConvertStatus::NowMs() - start;
  const int status = executor->ExitStatus();
  progress.ClearLine();

  if (!FCreateSql.empty()) Say((FOptions.DryRun ? "would create table:\n" : "created table:\n") + FCreateSql);
  if (!FLeftOut.empty()) {
    std::string list;
    for (const std::string& c : FLeftOut) list += (list.empty() ? "" : ", ") + c;
    Say("source columns without a field in table " + FTable + ", left out: " + list);
  }
  for (const std::string& failure : progress.Failures()) Say(failure);
  // The engine's account of the run, worded as everywhere else.
  TRunAccount account = executor->Account();
  for (const std::string& path : newBadFiles) {
    if (!FileExists(path)) continue;
    const std::string moved = TempPath("dry-run-" + ExtractFileName(path));
    std::error_code ec;
    fs::rename(path, moved, ec);
    if (ec) {
      fs::copy_file(path, moved, fs::copy_options::overwrite_existing, ec);
      DeleteFile(path);
    }
    std::replace(account.BadFiles.begin(), account.BadFiles.end(), path, moved);
  }
  std::string summary = RunCountsText(account, wording);
  if (FOptions.DryRun) summary = "dry run: " + summary + "; nothing was written to " + FRealDb;
  Say(summary + ", " + Seconds(elapsed) + ". " + RunEndText(account, wording));
  return status;
}

void TQuickImport::Cleanup() {
  if (FDryRunDb.empty() && FTempFiles.empty() && FTempDir.empty()) return;
  FSession.reset();
  if (!FDryRunDb.empty() && FDest) FDest->GetLogon()->Disconnect();
  for (const std::string& path : FTempFiles) DeleteFile(path);
  FTempFiles.clear();
  FDryRunDb.clear();
  // Stays when it holds what a saved session or a dry run's report names.
  if (!FTempDir.empty()) ::rmdir(FTempDir.c_str());
  FTempDir.clear();
}
