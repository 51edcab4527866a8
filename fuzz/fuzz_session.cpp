// Any bytes as a session file (.jif or .jin by the first byte): the INI
// reader, typing by section and extension, every option's loading and the
// logon section. Keys that point outside (source, folder, URL, log and SQL
// files) are first set to a fixed source through the same INI class, so a
// run reads no other files. Failures must be errors; a loaded session saved
// again loads back and saves the same file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FuzzHome.h"
#include "engine/ConvertSession.h"
#include "engine/FerrobaseSessionObjectFactory.h"
#include "engine/SessionObjectFactory.h"
#include "infra/Exception.h"
#include "infra/FileUtil.h"
#include "infra/MyIniFile.h"
#include "json/JsonReader.h"
#include "json/JsonSourceClassInit.h"
#include "sqlite/DBFactories.h"
#include "sqlite/DBObjectFactory.h"
#include "sqlite/SqliteClassInit.h"
#include "sqlite/SqliteDBLogonOption.h"
#include "valueparse/ValueParseClasses.h"

namespace {
struct TWorld {
  TWorld() {
    Dir = FuzzFolder("session");
    Source = Dir + "/source.json";
    std::filesystem::create_directories(Dir + "/folder");
    for (const std::string& file : {Dir + "/source.json", Dir + "/folder/a.json"})
      std::ofstream(file) << R"({"orders":[{"id":1,"when":"2024-03-05","amount":"1,5"},{"id":2}]})";
    RegisterValueParseClasses();
    RegisterEngineClasses();
    RegisterJsonClasses();
    RegisterJsonSourceClasses();
    RegisterSqliteClasses();
    DB = std::make_unique<TDBObjectFactory>("Sqlite");
    SetDestDBObjectFactory(DB.get());
    Factory = std::make_unique<TFerrobaseSessionObjectFactory>();
    SetSessionObjectFactory(Factory.get());
  }
  std::string Dir, Source;
  std::unique_ptr<TDBObjectFactory> DB;
  std::unique_ptr<TFerrobaseSessionObjectFactory> Factory;
};

void PinOutsideKeys(const std::string& path, const std::string& source, const std::string& folder) {
  TMyIniFile ini(path);
  for (const std::string& section : ini.ReadSections()) {
    (void)ini.ReadSectionValues(section);
    for (const char* key :
         {"SourceUrl", "MoveToFolder", "MoveFiles", "LogFile", "SaveToSqlFile", "DataFile", "Database"})
      if (ini.ValueExists(section, key)) ini.DeleteKey(section, key);
    if (ini.ValueExists(section, "SourceFile")) ini.WriteString(section, "SourceFile", source);
    // A folder session scans only the fixed folder.
    if (ini.ValueExists(section, "DataFolder")) ini.WriteString(section, "DataFolder", folder);
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static TWorld world;
  const std::string path = world.Dir + ((data[0] & 1) ? "/in.jin" : "/in.jif");
  const std::string again = world.Dir + ((data[0] & 1) ? "/again.jin" : "/again.jif");
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  try {
    PinOutsideKeys(path, world.Source, world.Dir + "/folder");
  } catch (const EError&) {
    return 0;
  }
  try {
    TSqliteDBLogonOption logon;
    logon.LoadFromIni(path, "TargetDB");
  } catch (const EError&) {
  }
  std::unique_ptr<TConvertSession> session;
  try {
    session = world.Factory->LoadSession(path);
    (void)session->Describe();
  } catch (const EError&) {
    return 0;
  }
  std::remove(again.c_str());
  try {
    session->SaveOptions(again);
  } catch (const EError&) {
    return 0;
  }
  std::unique_ptr<TConvertSession> reloaded;
  try {
    reloaded = world.Factory->LoadSession(again);
  } catch (const EError& e) {
    // What was accepted once must load again from its own saved form.
    std::fprintf(stderr, "saved session does not load: %s\n", e.what());
    __builtin_trap();
  }
  // Saved again, it writes the same file: what a session stores is stable.
  // (Equals would also compare the order in which repeated columns first
  // received a format, which the file does not keep.)
  const std::string twice = world.Dir + ((data[0] & 1) ? "/twice.jin" : "/twice.jif");
  std::remove(twice.c_str());
  try {
    reloaded->SaveOptions(twice);
  } catch (const EError&) {
    __builtin_trap();
  }
  if (ReadFileToString(again) != ReadFileToString(twice)) __builtin_trap();
  return 0;
}
