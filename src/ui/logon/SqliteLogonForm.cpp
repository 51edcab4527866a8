/*
 * Fills the base dialog's fields layout with a recent-databases list, a file field with a browse
 * button and a New button, a password and two checkboxes. LoadFromLogon lists the option's recent
 * names and shows the last-used one; choosing a recent entry loads that named option from the
 * store into the fields. DoConnect writes the fields back into the logon's option before
 * connecting, turns an engine failure into an error message, and then warns about a read-only
 * database and the unused password.
 */
#include "ui/logon/SqliteLogonForm.h"

#include <sqlite3.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "infra/Exception.h"
#include "infra/StrUtil.h"
#include "sqlite/SqliteConnection.h"
#include "sqlite/SqliteDBLogonOption.h"
#include "ui/common/Prompts.h"

namespace {

QString LogonQ(const std::string& s) { return QString::fromStdString(s); }

// Trims blanks and ignores case before comparing, so " TRUE " counts as on; anything other than
// "true", "1" or "-1", empty text included, is off.
bool UnicodeOn(const std::string& text) {
  const std::string t = LowerCase(Trim(text));
  return t == "true" || t == "1" || t == "-1";
}

}  // namespace

TSqliteLogonForm::TSqliteLogonForm(TPrompts& prompts, QWidget* parent)
    : TDBLogonForm(prompts, parent),

      FRecent(new QComboBox),
      FFile(new QLineEdit),
      FBrowse(new QToolButton),
      FNew(new QPushButton("&New ")),
      FPassword(new QLineEdit),
      FSavePassword(new QCheckBox("Sa&ve Password")),
      FUseUnicode(new QCheckBox("Use &Unicode")) {
  setObjectName("SqliteLogonForm");
  setWindowTitle("Logon - Ferrolune");
  auto* form = new QFormLayout;
  FRecent->setObjectName("cbbRecentDatabases");
  FRecent->setMinimumWidth(360);
  form->addRow("&Recent Databases", FRecent);
  auto* fileRow = new QHBoxLayout;
  FFile->setObjectName("edtSqliteFile");
  FFile->setMinimumWidth(280);
  FBrowse->setText("...");
  FBrowse->setToolTip("Choose the Sqlite file");
  FBrowse->setAccessibleName("Choose the Sqlite file");
  FNew->setObjectName("btnNew");
  // Stays hidden unless LoadFromLogon finds that the form edits the destination's connection.
  FNew->hide();
  fileRow->addWidget(FFile);
  fileRow->addWidget(FBrowse);
  fileRow->addWidget(FNew);
  auto* fileLabel = new QLabel("Sqlite &File");
  fileLabel->setBuddy(FFile);
  form->addRow(fileLabel, fileRow);
  FPassword->setObjectName("edtPassword");
  FPassword->setEchoMode(QLineEdit::Password);
  FPassword->setToolTip(
      "Kept with the logon. The SQLite library in use does not encrypt database files, "
      "so an encrypted database cannot be opened with it.");
  form->addRow("&Password", FPassword);
  FSavePassword->setObjectName("chkSavePassword");
  FUseUnicode->setObjectName("chkUseUnicode");
  FUseUnicode->setChecked(true);
  auto* checks = new QHBoxLayout;
  checks->addWidget(FSavePassword);
  checks->addWidget(FUseUnicode);
  checks->addStretch();
  form->addRow("", checks);
  FieldsLayout()->addLayout(form);

  connect(FRecent, &QComboBox::activated, this,
          [this](int index) { ShowOption(FRecent->itemText(index).toStdString()); });
  connect(FBrowse, &QToolButton::clicked, this, &TSqliteLogonForm::ChooseFile);
  connect(FNew, &QPushButton::clicked, this, &TSqliteLogonForm::NewDatabase);
}

TSqliteDBLogonOption* TSqliteLogonForm::Option() const {
  // Null when no logon is set or when the logon's option is not a SQLite option.
  return Logon() ? dynamic_cast<TSqliteDBLogonOption*>(Logon()->Option()) : nullptr;
}

void TSqliteLogonForm::LoadFromLogon() {
  FNew->setVisible(IsDestination());
  FRecent->clear();
  TSqliteDBLogonOption* option = Option();
  if (!option) return;
  for (const std::string& name : option->GetRecentNames()) FRecent->addItem(LogonQ(name));
  // With no recent names the fields keep whatever they held.
  if (FRecent->count() == 0) return;
  int index = FRecent->findText(LogonQ(option->GetLastName()));
  // When the last-used name is not in the list, the first entry is shown instead.
  if (index < 0) index = 0;
  FRecent->setCurrentIndex(index);
  ShowOption(FRecent->itemText(index).toStdString());
}

void TSqliteLogonForm::ShowOption(const std::string& name) {
  TSqliteDBLogonOption* option = Option();
  // An empty name loads nothing and leaves the fields unchanged.
  if (!option || name.empty()) return;
  option->LoadFromRegistry(name);
  FFile->setText(LogonQ(option->Database));
  // UseUnicode is stored as text, so it is read through UnicodeOn; DoConnect writes it back as
  // "True" or "False".
  FUseUnicode->setChecked(UnicodeOn(option->UseUnicode));
  FPassword->setText(LogonQ(option->Password));
  FSavePassword->setChecked(option->SavePassword);
}

void TSqliteLogonForm::ChooseFile() {
  const std::string file = FPrompts.OpenFileName(this, "Sqlite File", kFilter, "db");
  // A cancelled dialog returns an empty name, which keeps the current file text.
  if (!file.empty()) FFile->setText(LogonQ(file));
}

void TSqliteLogonForm::NewDatabase() {
  const std::string file = FPrompts.SaveFileName(this, "New SQLite File", kFilter, "db");
  if (file.empty() || !Logon()) return;
  // The file field takes the new name before creation, so it stays filled when creation fails and
  // the error is shown.
  FFile->setText(LogonQ(file));
  try {
    Logon()->CreateDatabaseFile(file);
  } catch (const std::exception& e) {
    FPrompts.Error(this, e.what());
  }
}

void TSqliteLogonForm::FocusFirst() {
  if (FFile->text().trimmed().isEmpty())
    FFile->setFocus(Qt::OtherFocusReason);
  else
    FConnectButton->setFocus(Qt::OtherFocusReason);
}

bool TSqliteLogonForm::CheckInput() {
  // Text made only of blanks counts as empty; focus then moves to the file field.
  if (!Trim(FFile->text().toStdString()).empty()) return true;
  ShowMessage("Please input Sqlite file name.");
  FFile->setFocus();
  return false;
}

void TSqliteLogonForm::DoConnect() {
  const std::string file(Trim(FFile->text().toStdString()));
  TSqliteDBLogonOption* option = Option();
  option->Database = file;
  option->Password = std::string(Trim(FPassword->text().toStdString()));
  option->SavePassword = FSavePassword->isChecked();
  option->UseUnicode = FUseUnicode->isChecked() ? "True" : "False";
  try {
    Logon()->ConnectWithOption(IsDestination());
  } catch (const std::exception& e) {
    std::string message = e.what();
    // Stock SQLite reads no encrypted file; say so rather than leave the
    // engine's bare "file is not a database".
    if (!option->Password.empty() && message.find("file is not a database") != std::string::npos)
      message +=
          "\nThe database may be encrypted: this SQLite library cannot decrypt database files, "
          "so the password cannot open it.";
    throw EError(message);
  }
  // What the user may assume about the open database and is not so.
  if (sqlite3* db = Logon()->Connection()->Handle(); db && sqlite3_db_readonly(db, "main") == 1)
    ShowMessage("The database \"" + file + "\" is opened read-only: changes cannot be saved to it.");
  // Reached only after a successful connect, so an entered password always brings this notice.
  if (!option->Password.empty())
    ShowMessage(
        "The password is not used: the SQLite library in use does not encrypt database files, "
        "so \"" +
        file + "\" is opened without it.");
}
