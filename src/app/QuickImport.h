#pragma once
// One import straight from the command line: builds the convert session the
// wizard would build for a file, folder, URL or standard input (the source
// node it selects first, the automatic column map into an existing table, or
// a table created from a pass over every record) and runs it through the
// session executor. Reports on standard error.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/QuickImportOptions.h"
#include "app/QuickImportTypeScan.h"
#include "engine/NameValueList.h"

class TConvertSession;
class TQuickImportChildPlan;
class TConvertSessionObjectFactory;
class TDBObjectFactory;
class TJsonSourceOptions;
class TLogger;
class TTableCreator;
class TTableInfo;

class TQuickImport {
 public:
  TQuickImport(TDBObjectFactory* dest, TConvertSessionObjectFactory* sessions, TLogger* logger, std::string logFile);
  ~TQuickImport();

  // The exit status: 0 every record written, 2 some rejected, 1 failed.
  int Run(const TNameValueList& params);
  // Where messages go (standard error unless a test says otherwise).
  void SetOutput(std::FILE* out, bool terminal) {
    FOut = out;
    FTerminal = terminal;
  }

 private:
  void ResolveSource();
  void Logon(const TNameValueList& params);
  std::string DefaultDataItem(const std::string& file) const;
  std::string DefaultTableName() const;
  std::vector<std::string> SourceColumns();
  void MapToTable(const std::string& table);
  void PlanTable();
  // The update key as the name of a mapped table field.
  void ResolveUpdateKey();
  void BuildSession();
  void SaveSession();
  // A session that names these columns can be written and read back; raises
  // before anything runs when it cannot.
  void CheckSessionCanBeSaved();
  void CreatePlannedTable();
  // Child Tables: the statements that make the child tables still missing,
  // for a parent keyed by key (of type keyType).
  void PlanChildTables(const std::string& key, const std::string& keyType);
  void CreateChildTables();
  bool ChildMode() const;
  void RemoveCreatedDatabase();
  int Execute();
  void Cleanup();
  // On standard error and in the job log.
  std::string TempPath(const std::string& name);
  void Say(const std::string& text, bool error = false) const;
  void ConfigReader(class TJsonReader& reader, const std::string& file) const;

  TDBObjectFactory* FDest;
  TConvertSessionObjectFactory* FSessions;
  TLogger* FLogger;
  std::string FLogFile;
  std::FILE* FOut = stderr;
  bool FTerminal = false;

  TQuickImportOptions FOptions;
  std::string FSourceFile;  // the local file (first file of a folder)
  std::string FSourceUrl;
  std::string FFolder;
  std::vector<std::string> FFiles;  // every file read
  std::vector<std::string> FTempFiles;
  std::string FTempDir;
  std::string FDryRunDb;
  std::string FRealDb;
  // The database file this run created; removed when the run fails before
  // it made a table there.
  std::string FCreatedDb;
  bool FTableCreated = false;
  std::string FDataItem;
  std::string FTable;
  bool FTableExists = false;
  std::string FCreateSql;
  std::vector<std::string> FSourceNames;  // mapped source columns, in order
  std::vector<std::string> FFieldNames;   // their table fields
  TNameValueList FFormats;                // table field -> date format
  std::vector<std::string> FLeftOut;      // source columns without a field
  std::unique_ptr<TConvertSession> FSession;
  // The table PlanTable designed, made once the session checks passed.
  std::unique_ptr<TTableInfo> FPlannedTable;
  std::unique_ptr<TTableCreator> FTableCreator;
  std::unique_ptr<TQuickImportChildPlan> FChildPlan;
  std::vector<std::string> FChildStatements;
};
