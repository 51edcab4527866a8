// Paths a batch script cannot carry are refused before anything is written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/LogonBatchOptions.h"
#include "infra/CodePage.h"
#include "sqlite/SqliteDBLogonOption.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a HOME and XDG config under a per-process temp folder, an existing empty
// database, and session, log and batch paths inside that folder.
class BatchOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("ferrolune-batch-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "config" / "Ferrolune");
    setenv("HOME", dir_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    // Resets the code page after HOME moves, so it follows this test's config; TearDown resets
    // again so later tests do not keep it.
    ResetSystemCodePage();
    FLogon.Database = Path("shop.db");
    std::ofstream(FLogon.Database) << "";
    FOptions.DestLogonOption = &FLogon;
    FOptions.SessionFile = Path("orders.jif");
    FOptions.LogFile = Path("orders.log");
    FOptions.BatchFile = Path("orders.sh");
  }
  void TearDown() override {
    fs::remove_all(dir_);
    ResetSystemCodePage();
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
  TSqliteDBLogonOption FLogon;
  TLogonBatchOptions FOptions;
};

TEST_F(BatchOptionsTest, PathsWithLineBreaksAreRefused) {
  ASSERT_TRUE(FOptions.Validate()) << FOptions.Message;
  // Each of the three paths is made bad on its own copy, so only one path can cause the refusal.
  std::string TLogonBatchOptions::*const files[] = {&TBatchOptions::SessionFile, &TBatchOptions::LogFile,
                                                    &TBatchOptions::BatchFile};
  for (auto file : files) {
    TLogonBatchOptions options = FOptions;
    options.*file = Path("a\nb.x");
    EXPECT_FALSE(options.Validate());
    // The line break shows in the message as the two characters backslash and n.
    EXPECT_EQ(options.Message, "The path \"" + Path("a\\nb.x") +
                                   "\" holds a line break, which a script line and a session file "
                                   "cannot keep. Please choose another name.");
  }
  // The logon goes into the session file too.
  FLogon.Database = Path("shop\r.db");
  std::ofstream(FLogon.Database) << "";
  // A carriage return counts as a line break; FOptions sees the change through its pointer to
  // FLogon.
  EXPECT_FALSE(FOptions.Validate());
  EXPECT_EQ(FOptions.Message.find("The path \"" + Path("shop\\r.db") + "\" holds a line break"), 0u)
      << FOptions.Message;
  // Validation fails before the batch file is created.
  EXPECT_FALSE(fs::exists(Path("orders.sh")));
}

TEST_F(BatchOptionsTest, PathsTheCodePageCannotWriteAreRefused) {
  // Sets CP1252 as the code page in this HOME's config, which the reset below reads.
  std::ofstream(dir_ / "config" / "Ferrolune" / "config.ini") << "[Platform]\nAnsiCodePage=CP1252\n";
  ResetSystemCodePage();
  FOptions.LogFile = Path("caf\xC3\xA9.log");  // é exists in CP1252
  EXPECT_TRUE(FOptions.Validate()) << FOptions.Message;
  FOptions.LogFile = Path("\xE8\xA1\xA8.log");  // 表 does not
  EXPECT_FALSE(FOptions.Validate());
  EXPECT_EQ(FOptions.Message, "The path \"" + Path("\xE8\xA1\xA8.log") +
                                  "\" has characters that the code page CP1252 cannot write, so the "
                                  "script would name another file. Please choose another name.");
}

}  // namespace
