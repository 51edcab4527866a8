// The Help menu: About names the versions in use, Homepage and Support Email
// come from config.ini, and Content says when there is no help file.
#include <gtest/gtest.h>

#include <QAction>
#include <filesystem>
#include <fstream>

#include "infra/AppFolders.h"
#include "ui/main/HelpCommands.h"
#include "ui/main/MainForm.h"
#include "ui/main/MainTestFixture.h"

namespace {

class HelpMenuTest : public MainTestFixture {
 protected:
  void SetUp() override {
    MainTestFixture::SetUp();
    form_ = std::make_unique<TMainForm>(db_.get(), prompts_);
  }
  void TearDown() override {
    form_.reset();
    MainTestFixture::TearDown();
  }
  std::unique_ptr<TMainForm> form_;
};

TEST_F(HelpMenuTest, AboutNamesTheVersionsAndTheLicence) {
  const std::string text = AboutText();
  for (const char* part : {"Ferrolune ", "SQLite 3.", "Qt 6.", "QScintilla 2.", "Licence: "})
    EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
}

TEST_F(HelpMenuTest, HomepageAndSupportMailComeFromConfigIni) {
  form_->Action("actHomepage")->trigger();
  ASSERT_EQ(prompts_.Messages.size(), 1u);
  EXPECT_EQ(prompts_.Messages[0], "No homepage is set: config.ini [Help] Homepage.");
  EXPECT_TRUE(prompts_.Opened.empty());

  const std::string ini = GetConfigIniPath();
  std::filesystem::create_directories(std::filesystem::path(ini).parent_path());
  std::ofstream(ini) << "[Help]\nHomepage=https://ferrolune.example.org/\nSupportEmail=help@ferrolune.example.org\n";
  form_->Action("actHomepage")->trigger();
  form_->Action("actSupportEmail")->trigger();
  EXPECT_EQ(prompts_.Opened,
            (std::vector<std::string>{"https://ferrolune.example.org/", "mailto:help@ferrolune.example.org"}));
}

TEST_F(HelpMenuTest, ContentWithoutAHelpFileSaysSo) {
  // The tests run from the build folder, where no README lies beside them.
  form_->Action("actContent")->trigger();
  if (!prompts_.Opened.empty()) GTEST_SKIP() << "a README lies beside the tests: " << prompts_.Opened[0];
  EXPECT_EQ(prompts_.Messages, (std::vector<std::string>{"The help file is not installed."}));
}

}  // namespace
