#pragma once
// The SQLite logon form: recent databases, the database file (New creates
// one), the password with "Save Password", and "Use Unicode".
#include "ui/logon/DBLogonForm.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;
class TSqliteDBLogonOption;

class TSqliteLogonForm : public TDBLogonForm {
  Q_OBJECT
 public:
  explicit TSqliteLogonForm(TPrompts& prompts, QWidget* parent = nullptr);

  // The form's "New": asks for a file name and creates an empty database there.
  void NewDatabase();
  void ChooseFile();

  QComboBox* RecentDatabases() const { return FRecent; }
  QLineEdit* FileEdit() const { return FFile; }
  QLineEdit* PasswordEdit() const { return FPassword; }
  QCheckBox* SavePassword() const { return FSavePassword; }
  QCheckBox* UseUnicode() const { return FUseUnicode; }
  QPushButton* NewButton() const { return FNew; }

  static constexpr const char* kFilter = "SQLite DB Files (*.db,*.db3,*.sqlite)|*.db;*.db3;*.sqlite";

 protected:
  void LoadFromLogon() override;
  bool CheckInput() override;
  void DoConnect() override;
  // Connect when a database is filled in, else the file field.
  void FocusFirst() override;

 private:
  TSqliteDBLogonOption* Option() const;
  void ShowOption(const std::string& name);

  QComboBox* FRecent;
  QLineEdit* FFile;
  QToolButton* FBrowse;
  QPushButton* FNew;
  QLineEdit* FPassword;
  QCheckBox* FSavePassword;
  QCheckBox* FUseUnicode;
};
