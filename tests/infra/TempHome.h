/*
 * Gives each test a folder of its own under the system temp directory, named from the process id
 * and a counter, so tests in other processes or run one after another get separate folders;
 * leftovers of the same name are removed first. HOME and XDG_CONFIG_HOME point inside it, and
 * SetUp and TearDown reset the system code page so one test's config does not carry into the next.
 */
#pragma once
// A throw-away HOME / XDG_CONFIG_HOME so tests never touch the real user's files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "infra/CodePage.h"

class TempHomeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    dir_ = std::filesystem::temp_directory_path() /
           ("ferrolune-infra-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "home");
    setenv("HOME", (dir_ / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    unsetenv("XDG_DOCUMENTS_DIR");
    ResetSystemCodePage();
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    ResetSystemCodePage();
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  std::filesystem::path dir_;
};
