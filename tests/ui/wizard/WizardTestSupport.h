/*
 * Gives each wizard test a fresh temporary directory with HOME and XDG_CONFIG_HOME inside it,
 * clears proxy variables, and registers the needed classes once per process. It also installs a
 * session object factory for the test's duration. Path and Put place files in that directory.
 * Prompts records the messages the pages would have shown in boxes.
 */
#pragma once
// A throw-away home, the classes and the session object factory the
// wizards need, and the messages the pages showed instead of boxes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/FerrobaseSessionObjectFactory.h"
#include "engine/SessionObjectFactory.h"
#include "json/JsonReader.h"
#include "json/JsonSourceClassInit.h"
#include "sqlite/SqliteClassInit.h"
#include "ui/common/RecordingPrompts.h"
#include "valueparse/ValueParseClasses.h"

class TWizardTest : public testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    // The process id plus a running counter keeps directories apart across tests and concurrent
    // test processes. remove_all clears anything left behind by an earlier run with the same id.
    Dir = (std::filesystem::temp_directory_path() /
           ("ferrolune-wizard-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
              .string();
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(Dir + "/home");
    SavedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", (Dir + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (Dir + "/home/.config").c_str(), 1);
    for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
      unsetenv(name);
    // The static initializer runs the registrations once per process, however many tests set up.
    static bool registered = [] {
      RegisterValueParseClasses();
      RegisterEngineClasses();
      RegisterJsonClasses();
      RegisterJsonSourceClasses();
      RegisterSqliteClasses();
      return true;
    }();
    (void)registered;
    Factory = std::make_unique<TFerrobaseSessionObjectFactory>();
    SetSessionObjectFactory(Factory.get());
  }
  void TearDown() override {
    SetSessionObjectFactory(nullptr);
    setenv("HOME", SavedHome.c_str(), 1);
    std::error_code ec;
    // The error_code overload keeps a failed cleanup from throwing inside TearDown.
    std::filesystem::remove_all(Dir, ec);
  }

  std::string Path(const std::string& name) const { return Dir + "/" + name; }
  // Parent directories are created first, so a name such as "sub/a.json" works. The text is
  // written in binary, and the full path is returned.
  std::string Put(const std::string& name, const std::string& text) const {
    std::filesystem::path p(Path(name));
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }

  std::string Dir;
  std::string SavedHome;
  std::unique_ptr<TConvertSessionObjectFactory> Factory;
  // What the pages said instead of their boxes.
  TRecordingPrompts Prompts;
  // This is a reference into Prompts, and it is declared after it, so it binds to a constructed
  // member.
  std::vector<std::string>& Messages = Prompts.Messages;
};
