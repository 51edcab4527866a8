#pragma once
// Runs the real ferrolune executable against real files in a private
// temporary folder (its own HOME, so per-user files never leak).
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

class E2eTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  void WriteFile(const std::string& name, const std::string& text) const;
  std::string ReadFile(const std::string& name) const;
  bool Exists(const std::string& name) const;

  // Session text: section "Load" with the usual keys of a JSON-to-table
  // import of table "t", overridden or extended by keys.
  static std::string SessionText(const std::map<std::string, std::string>& keys, const std::string& extraSections = "");
  void WriteSession(const std::string& name, const std::map<std::string, std::string>& keys,
                    const std::string& extraSections = "") const;
  // A folder session (JSON files of folder "in" into table "t", one id
  // column) with further keys, written to s.jin.
  void WriteFolderSession(const std::string& filter, std::map<std::string, std::string> keys = {}) const;

  // Runs ferrolune with the arguments; returns its exit status.
  int Run(const std::vector<std::string>& args) const;
  // Runs ferrolune like Run and keeps what it printed.
  int RunPrinting(const std::vector<std::string>& args, std::string& err, std::string& out) const;
  // Runs a shell command line in the test folder; returns its exit status.
  int Shell(const std::string& command) const;
  // Starts ferrolune like RunPrinting without waiting for it, with extra
  // environment settings.
  pid_t Start(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {}) const;
  // Waits for a started ferrolune: its exit status, or 128 + the signal
  // that ended it.
  static int Wait(pid_t pid);

  // Executes SQL against a database file of the test folder.
  void Exec(const std::string& db, const std::string& sql) const;
  // Rows joined by "\n", columns by "|", NULL written as "NULL".
  std::string Query(const std::string& db, const std::string& sql) const;

  std::filesystem::path dir_;

 private:
  int Spawn(const std::vector<std::string>& args, bool capture) const;
  pid_t StartChild(const std::vector<std::string>& args, bool capture,
                   const std::map<std::string, std::string>& env) const;
};
