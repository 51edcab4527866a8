/*
 * A modal window that shows the debug log in a read-only memo with line numbers, scrolled to its
 * last line; Close rejects it.
 */
#include "ui/main/ShowLogDlg.h"

#include <Qsci/qsciscintilla.h>

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "infra/DebugHelper.h"
#include "ui/main/Memo.h"

TShowLogDlg::TShowLogDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("ShowLogDlg");
  setWindowTitle("Log");
  auto* layout = new QVBoxLayout(this);
  FMemo = NewReadOnlyMemo(this, true);
  FMemo->setObjectName("memLog");
  // The log is copied once here, so lines logged while the window is open do not appear.
  FMemo->setText(QString::fromStdString(TDebugHelper::GetDebugLog()));
  // The newest lines are the ones a user opens the log for.
  FMemo->setCursorPosition(FMemo->lines() - 1, 0);
  FMemo->ensureLineVisible(FMemo->lines() - 1);
  layout->addWidget(FMemo);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->button(QDialogButtonBox::Close)->setObjectName("btnClose");
  buttons->button(QDialogButtonBox::Close)->setText("&Close");
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  resize(800, 500);
}

// Reads back what the memo holds, which is that copy.
std::string TShowLogDlg::Text() const { return FMemo->text().toStdString(); }
