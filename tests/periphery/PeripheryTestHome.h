#pragma once
// A throw-away HOME and XDG_CONFIG_HOME, local time in UTC, and a crontab
// command that is a small script over a file (set for every test), so a test
// never touches the user's real crontab.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "infra/AppFolders.h"
#include "infra/FileUtil.h"
#include "infra/IniFile.h"

class PeripheryTestHome : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    dir_ = std::filesystem::temp_directory_path() /
           ("ferrolune-periphery-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "home");
    setenv("HOME", (dir_ / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    setenv("TZ", "UTC", 1);
    tzset();
    // Never the user's real table: a test that wants another command sets it.
    UseFileCrontab();
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // Points [Scheduler] Crontab at a script that lists and installs the file
  // "crontab" of the test folder; "-l" without a file fails as the real command does.
  void UseFileCrontab(const std::string& failure = "") {
    const std::string table = Path("crontab");
    std::string script = "#!/bin/sh\n";
    if (!failure.empty()) script += "echo '" + failure + "' >&2\nexit 1\n";
    script += "if [ \"$1\" = -l ]; then\n  [ -f '" + table +
              "' ] || { echo \"no crontab for $(id -un)\" >&2; exit 1; }\n" + "  cat '" + table +
              "'\nelse\n  cp \"$1\" '" + table + "'\nfi\n";
    WriteStringToFile(Path("crontab.sh"), script);
    ::chmod(Path("crontab.sh").c_str(), 0755);
    TIniFile(GetConfigIniPath()).WriteString("Scheduler", "Crontab", Path("crontab.sh"));
  }

  static std::time_t Utc(int y, int mo, int d, int h, int mi) {
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    return timegm(&t);
  }

  std::filesystem::path dir_;
};
