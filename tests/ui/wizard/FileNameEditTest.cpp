// The file name edit's browse button: it asks through the prompts handed in
// and takes the answer as an accepted name.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>
#include <memory>

#include "ui/common/RecordingPrompts.h"
#include "ui/wizard/FileNameEdit.h"
#include "ui/wizard/WizardDlg.h"
#include "ui/wizard/WizardObjectFactory.h"

// In the recorder an empty FileName stands for a cancelled dialog. The edit must then keep its
// name and emit no FileNameAccepted.
TEST(FileNameEdit, BrowseAsksThroughThePromptsAndAcceptsTheAnswer) {
  TRecordingPrompts prompts;
  TFileNameEdit edit(prompts, nullptr);
  edit.SetFilter("Log files (*.log);;All files (*)");
  edit.SetDefaultExt("log");
  edit.SetSaveMode(true);
  edit.SetFileName("/tmp/old.log");
  QSignalSpy accepted(&edit, &TFileNameEdit::FileNameAccepted);

  prompts.FileName = "";  // cancelled: nothing changes
  edit.BrowseButton()->click();
  EXPECT_EQ(edit.FileName(), "/tmp/old.log");
  EXPECT_EQ(accepted.count(), 0);

  prompts.FileName = "/tmp/new.log";
  edit.BrowseButton()->click();
  EXPECT_EQ(edit.FileName(), "/tmp/new.log");
  ASSERT_EQ(accepted.count(), 1);
  EXPECT_EQ(accepted[0][0].toString(), "/tmp/new.log");
  // The cancelled browse was recorded too, so index 1 is the second request. It carries the
  // filter, default extension, start name and save mode set above.
  ASSERT_EQ(prompts.FileChoices.size(), 2u);
  const TPrompts::TFileChoice& asked = prompts.FileChoices[1];
  EXPECT_EQ(asked.Start, "/tmp/old.log");
  EXPECT_EQ(asked.QtFilter, "Log files (*.log);;All files (*)");
  EXPECT_EQ(asked.DefaultExt, "log");
  EXPECT_TRUE(asked.Save);

  // A folder is chosen as a folder, not through the file dialog.
  edit.SetFolderMode(true);
  prompts.FileName = "/tmp/folder";
  edit.BrowseButton()->click();
  EXPECT_EQ(edit.FileName(), "/tmp/folder");
  EXPECT_EQ(prompts.FileChoices.size(), 2u);
  EXPECT_TRUE(prompts.Messages.empty());
}

// A Json source page built by the factory must hand its prompts to edtDataFile. Browsing there
// opens a file for reading (Save false) and accepts the answer.
TEST(FileNameEdit, PagesTheWizardMakesBrowseThroughItsPrompts) {
  TRecordingPrompts prompts;
  prompts.FileName = "/data/orders.json";
  std::unique_ptr<TWizardDlg> page(TWizardObjectFactory::Instance().CreateWizardPage("Json", "Source", prompts));
  auto* edit = page->findChild<TFileNameEdit*>("edtDataFile");
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(edit->HasPrompts());
  QSignalSpy accepted(edit, &TFileNameEdit::FileNameAccepted);
  edit->BrowseButton()->click();
  ASSERT_EQ(prompts.FileChoices.size(), 1u);
  EXPECT_FALSE(prompts.FileChoices[0].Save);
  EXPECT_EQ(edit->FileName(), "/data/orders.json");
  EXPECT_EQ(accepted.count(), 1);
}
