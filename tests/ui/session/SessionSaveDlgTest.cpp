// The "Save Session" dialog's name rules and its two accepting buttons.
#include <QLabel>
#include <QPushButton>

#include "infra/FileUtil.h"
#include "ui/common/RecordingPrompts.h"
#include "ui/convert/RunTestSupport.h"
#include "ui/session/SessionSaveDlg.h"
#include "ui/wizard/FileNameEdit.h"

namespace {

class SessionSaveDlgTest : public RunTest {
 protected:
  // Types name and clicks the button; the final path when the dialog accepted.
  std::string Save(TConvertSession& session, const std::string& name, const char* button = "btnSave") {
    TSessionSaveDlg dialog(session, prompts_);
    dialog.findChild<TFileNameEdit*>("edtSessionFile")->SetFileName(QString::fromStdString(name));
    dialog.findChild<QPushButton*>(button)->click();
    batch_ = dialog.MakeBatchFile();
    return dialog.result() == QDialog::Accepted ? dialog.FileName() : "<stayed>";
  }
  TRecordingPrompts prompts_;
  bool batch_ = false;
};

TEST_F(SessionSaveDlgTest, NameRules) {
  auto session = app_->SessionObjectFactory()->NewSession("JsonToTable");
  const std::string docs = Path("docs/Ferrolune/");
  struct Case {
    std::string typed, expected;
  } cases[] = {
      {"my orders", docs + "my_orders.jif"},      // bare name: documents folder, blanks as "_"
      {"  orders.jif  ", docs + "orders.jif"},    // trimmed, extension kept
      {Path("sessions dir") + "/x", "<stayed>"},  // folder missing: cannot be created
      {Path("plain"), Path("plain.jif")},         // default extension appended
      {Path("keep.txt"), Path("keep.txt")},       // an extension of its own stays
      {"   ", "<stayed>"},                        // blank
  };
  for (const Case& c : cases) EXPECT_EQ(Save(*session, c.typed), c.expected) << c.typed;
  ASSERT_EQ(prompts_.Messages.size(), 2u);
  EXPECT_EQ(prompts_.Messages[0], "Can not create Session file \"" + Path("sessions dir") +
                                      "/x.jif\": No such file or directory, please "
                                      "select another file.");
  EXPECT_EQ(prompts_.Messages[1], "Please choose/enter Sessoin file.");
  // The test creation leaves no file behind.
  EXPECT_FALSE(FileExists(docs + "my_orders.jif"));
}

TEST_F(SessionSaveDlgTest, FormShowsTheSessionAndTheBatchButtonSetsTheFlag) {
  WriteLines("in.json", 1);
  auto session = Load(WriteSession("in.json", false));
  TSessionSaveDlg dialog(*session, prompts_);
  EXPECT_EQ(dialog.windowTitle(), "Save Session");
  EXPECT_EQ(dialog.findChild<QPushButton*>("btnBatch")->text(), "Save && &Make Batch File");
  EXPECT_EQ(dialog.findChild<TFileNameEdit*>("edtSessionFile")->FileName().toStdString(), Path("s.jif"));
  const QString description = dialog.findChild<QLabel*>("lblSessionDesc")->text();
  EXPECT_TRUE(description.startsWith("Save Session (From : ")) << description.toStdString();
  EXPECT_FALSE(description.contains('\n'));
  EXPECT_TRUE(description.contains("  To : ")) << description.toStdString();

  EXPECT_EQ(Save(*session, Path("again.jif"), "btnBatch"), Path("again.jif"));
  EXPECT_TRUE(batch_);
  EXPECT_EQ(Save(*session, Path("again.jif")), Path("again.jif"));
  EXPECT_FALSE(batch_);
}

}  // namespace
