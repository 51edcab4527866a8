/*
 * Builds the logon dialog shared by all database kinds: a fields layout that subclasses fill, a
 * status label, and Connect and Help buttons. Show binds a logon, applies a use mode and runs the
 * dialog modally, and SetLogon has the subclass fill its fields through LoadFromLogon. Connect
 * runs the subclass's CheckInput and DoConnect, shows the outcome in the status line's text and
 * colour, and in single-logon mode closes the dialog on success. Showing the form and finishing
 * Help both put the focus on the subclass's first field.
 */
#include "ui/logon/DBLogonForm.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "sqlite/DBFactories.h"
#include "sqlite/DBObjectFactory.h"
#include "ui/common/Prompts.h"
#include "ui/widgets/Keyboard.h"

TDBLogonForm::TDBLogonForm(TPrompts& prompts, QWidget* parent)
    : QDialog(parent),
      FConnectButton(new QPushButton("&Connect")),
      FHelpButton(new QPushButton("&Help")),
      FStatus(new QLabel),
      FPrompts(prompts),

      FFields(new QVBoxLayout) {
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(FFields);
  FStatus->setObjectName("lblConnect");
  layout->addWidget(FStatus);
  auto* buttons = new QHBoxLayout;
  FConnectButton->setObjectName("btnConnect");
  FConnectButton->setDefault(true);
  FHelpButton->setObjectName("btnHelp");
  buttons->addStretch();
  buttons->addWidget(FConnectButton);
  buttons->addWidget(FHelpButton);
  layout->addLayout(buttons);
  // The natural width is kept so config mode can widen the button by 16 pixels for "Test
  // Connection" and the other modes can restore it.
  FConnectWidth = FConnectButton->sizeHint().width();
  connect(FConnectButton, &QPushButton::clicked, this, &TDBLogonForm::Connect);
  connect(FHelpButton, &QPushButton::clicked, this, &TDBLogonForm::Help);
}

bool TDBLogonForm::Show(TDBLogon& logon, TFormUseMode mode) {
  SetLogon(&logon);
  SetFormUseMode(mode);
  // An accepted dialog is not enough: the logon must also report a live connection.
  return exec() == QDialog::Accepted && logon.IsConnected();
}

void TDBLogonForm::ShowMessage(const std::string& text) { FPrompts.Inform(this, text); }

void TDBLogonForm::SetLogon(TDBLogon* logon) {
  FLogon = logon;
  LoadFromLogon();
}

bool TDBLogonForm::IsDestination() const {
  TDBObjectFactory* dest = GetDestDBObjectFactory();
  // True only when a logon is set and its connection is the same object the destination factory
  // holds; false when either is missing.
  return FLogon && dest && dest->GetConnection() == FLogon->Connection();
}

void TDBLogonForm::SetFormUseMode(TFormUseMode mode) {
  FMode = mode;
  FConnectButton->setVisible(mode != fumSwitchLogon);
  FHelpButton->setVisible(mode != fumSwitchLogon);
  FStatus->setVisible(mode != fumSwitchLogon);
  if (mode == fumConfig) {
    FConnectButton->setMinimumWidth(FConnectWidth + 16);
    FConnectButton->setText("&Test Connection");
    SetStatus("", Qt::black);
  } else {
    FConnectButton->setMinimumWidth(FConnectWidth);
    FConnectButton->setText("&Connect");
    SetStatus("Not Connected.", palette().color(QPalette::WindowText));
  }
  if (mode == fumSingleLogon) setWindowTitle("Logon - Ferrolune");
}

void TDBLogonForm::SetStatus(const QString& text, const QColor& color) {
  FStatus->setText(text);
  QPalette p = FStatus->palette();
  p.setColor(QPalette::WindowText, color);
  FStatus->setPalette(p);
}

QString TDBLogonForm::StatusText() const { return FStatus->text(); }

bool TDBLogonForm::Connect() {
  if (!FLogon || !CheckInput()) return false;
  SetStatus("Connecting ...", palette().color(QPalette::WindowText));
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    DoConnect();
  } catch (const std::exception& e) {
    // The wait cursor is restored on both paths; the exception's message goes to the user and the
    // form stays open.
    QApplication::restoreOverrideCursor();
    SetStatus("Cannot Connect.", Qt::red);
    FPrompts.Error(this, e.what());
    return false;
  }
  QApplication::restoreOverrideCursor();
  // DoConnect can return without throwing and still leave the logon unconnected, which also counts
  // as failure.
  if (!FLogon->IsConnected()) {
    SetStatus("Cannot Connect.", Qt::red);
    return false;
  }
  SetStatus(FMode == fumConfig ? "Successful!" : "Connected.", QColor(0, 128, 0));
  // Only single-logon mode closes the dialog; config mode stays open to show "Successful!".
  if (FMode == fumSingleLogon) accept();
  return true;
}

void TDBLogonForm::FocusFirst() { FocusFirstField(this); }

void TDBLogonForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FocusFirst();
}

void TDBLogonForm::Help() {
  // Whatever opens the help, the keys come back to the form's field.
  struct TRefocus {
    TDBLogonForm* Form;
    // The destructor runs on every way out of Help, the return after opening a README included.
    ~TRefocus() { Form->FocusFirst(); }
  } refocus{this};
  // No help file on this platform: the README beside the program or its source tree.
  const QString dir = QCoreApplication::applicationDirPath();
  // Checked in order: beside the executable, one folder up, two folders up; the first that exists
  // is opened.
  for (const QString& candidate : {dir + "/README.md", dir + "/../README.md", dir + "/../../README.md"}) {
    if (QFileInfo::exists(candidate)) {
      FPrompts.OpenDocument(QFileInfo(candidate).absoluteFilePath().toStdString());
      return;
    }
  }
  ShowMessage("The help file is not installed.");
}
