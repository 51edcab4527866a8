/*
 * Test fixture support for JSON source sessions. SourceTest gives each test a new folder under the
 * system temp directory, a HOME and config home inside it, and no proxy variables. It also
 * registers the JSON source classes and sets up a global session factory that maps ".jif" and
 * ".jin" session files and resolves the "Table" destination to TMemoryDestOptions. That
 * destination's writer keeps the header and rows in process-wide statics, so a test reads results
 * after the run without a file. SetUp clears those statics because they outlive each test.
 * TearDown drops the global factory before deleting the folder.
 */
#pragma once
// A throw-away folder and home, the JSON source classes registered, and a
// destination that keeps the written rows in memory, known to a session
// factory as the "Table" destination of ".jif" and ".jin" sessions.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ConvertSessionObjectFactory.h"
#include "engine/DataWriter.h"
#include "engine/DestOptions.h"
#include "engine/SessionObjectFactory.h"
#include "engine/TableStruct.h"
#include "infra/CodePage.h"
#include "infra/IniFile.h"
#include "infra/RttiUtil.h"
#include "json/JsonSourceClassInit.h"

// Rows of every run go to Written(); the header is the table structure's columns.
class TMemoryRowWriter : public TDataWriter {
 public:
  // Function-local statics shared by every writer instance and kept for the whole process; nothing
  // but SetUp clears them.
  static std::vector<std::string>& Header() {
    static std::vector<std::string> header;
    return header;
  }
  static std::vector<std::vector<std::string>>& Written() {
    static std::vector<std::vector<std::string>> rows;
    return rows;
  }
  std::vector<std::string> GetFieldNames() override { return Header(); }
  // The header becomes the source's column names, and NewRecord sizes each row to it.
  void InitBySourceTableStruct(TTableStruct& tableStruct) override { Header() = tableStruct.ColumnNames; }
  // Every cell starts empty, so a column a record lacks is written as "" rather than the previous
  // record's value.
  void NewRecord() override { FRow.assign(Header().size(), std::string()); }
  // Indexes outside the row are ignored instead of growing it.
  void SetValue(int i, std::string_view value) override {
    if (i >= 0 && i < static_cast<int>(FRow.size())) FRow[i] = std::string(value);
  }
  // Appends a copy of the row; FRow is reused for the next record.
  void Write() override { Written().push_back(FRow); }

 private:
  std::vector<std::string> FRow;
};

// Every hook does nothing except PrepareDataWriter, which points the base's writer at the embedded
// FWriter, valid as long as these options live.
class TMemoryDestOptions : public TDestOptions {
 public:
  void SaveToIni(TIniFile&, const std::string&) override {}
  void LoadFromIni(TIniFile&, const std::string&) override {}
  void PrepareConvert() override {}
  void CreateWriters() override {}
  void PrepareDataWriter() override { FDataWriter = &FWriter; }
  void RefreshAfterNTo1First(const std::vector<std::string>&) override {}
  std::string GetDestDescription() const override { return "memory"; }
  std::string GetItemName() const override { return "memory"; }
  void SetDefaultColumns() override {}

 private:
  TMemoryRowWriter FWriter;
};

class SourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pid and a process-wide counter keep names apart between tests and between test processes
    // running at once; for example, the second test in process 4321 uses ferrolune-source-4321-1.
    static std::atomic<int> counter{0};
    Dir = (std::filesystem::temp_directory_path() /
           ("ferrolune-source-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
              .string();
    // Clears anything an earlier process with the same pid left under that name.
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(Dir + "/home");
    // HOME and the config home point into the folder, so whatever the code under test reads or
    // writes there stays inside the test folder.
    setenv("HOME", (Dir + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (Dir + "/home/.config").c_str(), 1);
    // Requests to the local test server must not be routed through a proxy from the environment.
    for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
      unsetenv(name);
    ResetSystemCodePage();
    RegisterJsonSourceClasses();
    // The string is the registered class name; the factory then maps the "Table" destination to
    // "MemoryDestOptions".
    TRttiUtil::RegisterClass<TMemoryDestOptions>("UMemoryDestOptions.TMemoryDestOptions");
    Factory = std::make_unique<TConvertSessionObjectFactory>();
    Factory->RegisterExtension(".jif", "JsonToTable");
    Factory->RegisterExtension(".jin", "JsonSetToTable");
    Factory->RegisterSessionFileSetting("JsonToTable", {"1To1SessionList", "", "jif", "Load"});
    Factory->RegisterSessionFileSetting("JsonSetToTable", {"NTo1SessionList", "", "jin", "Load"});
    Factory->RegisterClassName("SourceOptions", "Json", "JsonSourceOptions");
    Factory->RegisterClassName("SourceSetChoiceOptions", "Json", "FolderChoiceOptions");
    Factory->RegisterClassName("DestOptions", "Table", "MemoryDestOptions");
    // Installed only after every registration above, so a session loaded in the test finds all of
    // them.
    SetSessionObjectFactory(Factory.get());
    TMemoryRowWriter::Header().clear();
    TMemoryRowWriter::Written().clear();
  }
  void TearDown() override {
    // The global factory is cleared first so no later lookup reaches the destroyed one; the
    // error_code overload keeps a failed removal from throwing out of TearDown.
    SetSessionObjectFactory(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(Dir, ec);
  }

  std::string Path(const std::string& name) const { return Dir + "/" + name; }
  void Put(const std::string& name, const std::string& text) const {
    std::filesystem::path p(Path(name));
    std::filesystem::create_directories(p.parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete before Put
    // returns; binary mode writes the bytes unchanged.
    std::ofstream(p, std::ios::binary) << text;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // A session file with the given keys in its "Load" section.
  std::string WriteSession(const std::string& name,
                           const std::vector<std::pair<std::string, std::string>>& keys) const {
    std::string path = Path(name);
    TIniFile ini(path);
    for (auto& [key, value] : keys) ini.WriteString("Load", key, value);
    return path;
  }

  std::string Dir;
  std::unique_ptr<TConvertSessionObjectFactory> Factory;
};
