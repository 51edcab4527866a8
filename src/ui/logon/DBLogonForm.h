#pragma once
// The logon form common to every database kind: the connect and help
// buttons, the status line and the use modes. A kind's form adds its fields.
#include <QDialog>
#include <string>

#include "sqlite/DBLogon.h"
#include "sqlite/LogonForm.h"

class QLabel;
class QPushButton;
class QVBoxLayout;
class TPrompts;

class TDBLogonForm : public QDialog, public TLogonForm {
  Q_OBJECT
 public:
  explicit TDBLogonForm(TPrompts& prompts, QWidget* parent = nullptr);

  // Shown modally; true when the user logged on.
  bool Show(TDBLogon& logon, TFormUseMode mode) override;
  void ShowMessage(const std::string& text) override;

  // The logon whose connection the form edits; fills the form from the store.
  void SetLogon(TDBLogon* logon);
  TDBLogon* Logon() const { return FLogon; }
  void SetFormUseMode(TFormUseMode mode);
  TFormUseMode FormUseMode() const { return FMode; }
  // The connect button: true when connected. A failure is shown and leaves the form open.
  bool Connect();
  QString StatusText() const;

 protected:
  // Fills the kind's fields from the logon's stored options.
  virtual void LoadFromLogon() = 0;
  // False (after telling the user) when a field the connect needs is empty.
  virtual bool CheckInput() { return true; }
  // Connects with the fields; raises the failure's message.
  virtual void DoConnect() = 0;
  // Where the kind's fields go, above the buttons.
  QVBoxLayout* FieldsLayout() const { return FFields; }
  void SetStatus(const QString& text, const QColor& color);
  // The form edits the destination database's connection.
  bool IsDestination() const;
  // The field a user types into first (on showing, and after Help).
  virtual void FocusFirst();
  void showEvent(QShowEvent* event) override;

  QPushButton* FConnectButton;
  QPushButton* FHelpButton;
  QLabel* FStatus;
  TPrompts& FPrompts;

 private:
  void Help();

  TDBLogon* FLogon = nullptr;
  TFormUseMode FMode = fumSingleLogon;
  QVBoxLayout* FFields;
  int FConnectWidth = 0;
};
