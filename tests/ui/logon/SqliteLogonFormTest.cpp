/*
 * Exercises the SQLite logon form against the fixture's database logon and recorded prompts. The
 * cases cover refusing a blank file name, creating a destination file and remembering it with its
 * options, reporting files SQLite cannot open, captions and visibility in each use mode, the New
 * button, and how passwords and read-only files are reported. Connect returns whether the logon
 * succeeded, while the status text, its colour and the dialog result show the outcome. SetUp puts
 * the form in single-logon mode, where a successful connect accepts the dialog.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <fstream>

#include "sqlite/DBObjectFactory.h"
#include "ui/logon/SqliteLogonForm.h"
#include "ui/main/MainTestFixture.h"

namespace {

class SqliteLogonFormTest : public MainTestFixture {
 protected:
  void SetUp() override {
    MainTestFixture::SetUp();
    form_ = std::make_unique<TSqliteLogonForm>(prompts_);
    form_->SetLogon(db_->GetLogon());
    form_->SetFormUseMode(fumSingleLogon);
  }
  void TearDown() override {
    form_.reset();
    MainTestFixture::TearDown();
  }
  std::string Status() const { return form_->StatusText().toStdString(); }
  QColor StatusColor() const { return form_->findChild<QLabel*>("lblConnect")->palette().color(QPalette::WindowText); }

  std::unique_ptr<TSqliteLogonForm> form_;
};

TEST_F(SqliteLogonFormTest, EmptyFileNameIsRefusedBeforeConnecting) {
  // A name made only of spaces counts as empty.
  form_->FileEdit()->setText("   ");
  EXPECT_FALSE(form_->Connect());
  EXPECT_EQ(prompts_.Messages, std::vector<std::string>{"Please input Sqlite file name."});
  EXPECT_EQ(Status(), "Not Connected.");
  EXPECT_FALSE(db_->GetLogon()->IsConnected());
}

TEST_F(SqliteLogonFormTest, ConnectCreatesAMissingDestinationFileAndRemembersIt) {
  const std::string file = Path("fresh.db");
  // Surrounding spaces are trimmed, since the stored and listed name is exactly file.
  form_->FileEdit()->setText(QString::fromStdString("  " + file + " "));
  // Use Unicode off is a stored option that the next form must restore.
  form_->UseUnicode()->setChecked(false);
  EXPECT_TRUE(form_->Connect());
  EXPECT_TRUE(prompts_.Messages.empty()) << prompts_.Messages[0];
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_TRUE(db_->GetLogon()->IsConnected());
  EXPECT_EQ(Status(), "Connected.");
  EXPECT_EQ(form_->result(), QDialog::Accepted);  // a single logon closes the form

  // A new form lists the database and shows its stored options.
  db_->GetLogon()->Disconnect();
  TSqliteLogonForm again(prompts_);
  again.SetLogon(db_->GetLogon());
  ASSERT_GE(again.RecentDatabases()->count(), 1);
  EXPECT_EQ(again.RecentDatabases()->currentText().toStdString(), file);
  EXPECT_EQ(again.FileEdit()->text().toStdString(), file);
  EXPECT_FALSE(again.UseUnicode()->isChecked());

  // Choosing another recent database shows that one's options.
  again.FileEdit()->setText(QString::fromStdString(Path("second.db")));
  again.UseUnicode()->setChecked(true);
  ASSERT_TRUE(again.Connect());
  db_->GetLogon()->Disconnect();
  TSqliteLogonForm third(prompts_);
  third.SetLogon(db_->GetLogon());
  ASSERT_EQ(third.RecentDatabases()->count(), 2);
  // The database used most recently is preselected.
  EXPECT_EQ(third.FileEdit()->text().toStdString(), Path("second.db"));  // the last one used
  const int first = third.RecentDatabases()->findText(QString::fromStdString(file));
  ASSERT_GE(first, 0);
  third.RecentDatabases()->setCurrentIndex(first);
  // Choosing an entry loads that database's own stored options, here Use Unicode off.
  emit third.RecentDatabases()->activated(first);
  EXPECT_EQ(third.FileEdit()->text().toStdString(), file);
  EXPECT_FALSE(third.UseUnicode()->isChecked());
}

TEST_F(SqliteLogonFormTest, PasswordOnAFileStockSqliteCannotReadGetsAClearMessage) {
  const std::string file = Path("secret.db");
  std::ofstream(file) << std::string(4096, '\x5a');  // what an encrypted file looks like to SQLite
  form_->FileEdit()->setText(QString::fromStdString(file));
  // With a password given, the message holds SQLite's error and the file name plus a note that the
  // file cannot be decrypted.
  form_->PasswordEdit()->setText("s3cret");
  EXPECT_FALSE(form_->Connect());
  EXPECT_FALSE(db_->GetLogon()->IsConnected());
  EXPECT_EQ(Status(), "Cannot Connect.");
  // Failure shows the status in red.
  EXPECT_EQ(StatusColor(), QColor(Qt::red));
  ASSERT_EQ(prompts_.Messages.size(), 1u);
  const std::string& message = prompts_.Messages[0];
  EXPECT_NE(message.find("file is not a database  Sqlite file: " + file), std::string::npos) << message;
  EXPECT_NE(message.find("cannot decrypt"), std::string::npos) << message;
  EXPECT_NE(form_->result(), QDialog::Accepted);
}

TEST_F(SqliteLogonFormTest, UseModesSetCaptionsAndVisibility) {
  // buttonsShown covers Connect, Help and the status label together; in these cases only
  // switch-logon mode hides them.
  struct Case {
    TFormUseMode mode;
    const char* button;
    const char* status;
    bool buttonsShown;
  } cases[] = {
      {fumConfig, "&Test Connection", "", true},
      {fumSingleLogon, "&Connect", "Not Connected.", true},
      {fumMultiLogon, "&Connect", "Not Connected.", true},
      {fumSwitchLogon, "&Connect", "Not Connected.", false},
  };
  auto* connect = form_->findChild<QPushButton*>("btnConnect");
  auto* help = form_->findChild<QPushButton*>("btnHelp");
  for (const Case& c : cases) {
    form_->SetFormUseMode(c.mode);
    // Streaming c.mode prints its enum value, which names the failing case.
    EXPECT_EQ(connect->text().toStdString(), c.button) << c.mode;
    EXPECT_EQ(Status(), c.status) << c.mode;
    EXPECT_EQ(!connect->isHidden(), c.buttonsShown) << c.mode;
    EXPECT_EQ(!help->isHidden(), c.buttonsShown) << c.mode;
    EXPECT_EQ(!form_->findChild<QLabel*>("lblConnect")->isHidden(), c.buttonsShown) << c.mode;
  }
  form_->SetFormUseMode(fumConfig);
  form_->FileEdit()->setText(QString::fromStdString(Path("test.db")));
  EXPECT_TRUE(form_->Connect());
  // Config mode reports success in the status instead of accepting the dialog.
  EXPECT_EQ(Status(), "Successful!");
  EXPECT_NE(form_->result(), QDialog::Accepted);  // testing a connection keeps the form open
  EXPECT_EQ(form_->windowTitle().toStdString(), "Logon - Ferrolune");
}

TEST_F(SqliteLogonFormTest, NewIsOfferedOnTheDestinationSideAndCreatesTheFile) {
  EXPECT_FALSE(form_->NewButton()->isHidden());
  // The recorded prompts answer the file dialog with this name.
  prompts_.FileName = Path("made.db");
  form_->NewDatabase();
  EXPECT_TRUE(std::filesystem::exists(prompts_.FileName));
  EXPECT_EQ(form_->FileEdit()->text().toStdString(), prompts_.FileName);
  // Creating a database does not log on to it.
  EXPECT_FALSE(db_->GetLogon()->IsConnected());

  // On a logon that is not the destination's, New is hidden.
  TDBObjectFactory other("Sqlite");  // not the destination
  TSqliteLogonForm elsewhere(prompts_);
  elsewhere.SetLogon(other.GetLogon());
  EXPECT_TRUE(elsewhere.NewButton()->isHidden());
}

}  // namespace

TEST_F(SqliteLogonFormTest, APasswordTheLibraryCannotUseSaysSo) {
  // A password opens a plain file: the library encrypts nothing, so it is not used.
  form_->FileEdit()->setText(QString::fromStdString(Path("plain.db")));
  form_->PasswordEdit()->setText("s3cret");
  ASSERT_TRUE(form_->Connect());
  ASSERT_EQ(prompts_.Messages.size(), 1u);
  // Connect succeeds, and rfind at position 0 checks that the single message starts with the
  // phrase.
  EXPECT_EQ(prompts_.Messages[0].rfind("The password is not used", 0), 0u) << prompts_.Messages[0];
  db_->GetLogon()->Disconnect();
}

TEST_F(SqliteLogonFormTest, ADatabaseOpenedReadOnlySaysSo) {
  form_->FileEdit()->setText(QString::fromStdString(Path("plain.db")));
  ASSERT_TRUE(form_->Connect());
  db_->GetLogon()->Disconnect();
  prompts_.Messages.clear();
  const std::string file = Path("locked.db");
  std::filesystem::copy_file(Path("plain.db"), file);
  // Read-only for owner and group; a user who can write anyway, as access reports, skips the test.
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  if (::access(file.c_str(), W_OK) == 0) GTEST_SKIP() << "permissions do not bind this user";
  TSqliteLogonForm form(prompts_);
  form.SetLogon(db_->GetLogon());
  form.FileEdit()->setText(QString::fromStdString(file));
  // Opening still succeeds, with one message noting the file is read-only.
  ASSERT_TRUE(form.Connect());
  ASSERT_EQ(prompts_.Messages.size(), 1u);
  EXPECT_NE(prompts_.Messages[0].find("read-only"), std::string::npos) << prompts_.Messages[0];
}
