#include "ui/main/ShowLogDlg.h"

#include <Qsci/qsciscintilla.h>

#include <QVBoxLayout>

#include "infra/DebugHelper.h"
#include "ui/main/Memo.h"

TShowLogDlg::TShowLogDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("ShowLogDlg");
  setWindowTitle("Log");
  auto* layout = new QVBoxLayout(this);
  FMemo = NewReadOnlyMemo(this, true);
  FMemo->setObjectName("memLog");
  FMemo->setText(QString::fromStdString(TDebugHelper::GetDebugLog()));
  // The newest lines are the ones a user opens the log for.
  FMemo->setCursorPosition(FMemo->lines() - 1, 0);
  FMemo->ensureLineVisible(FMemo->lines() - 1);
  layout->addWidget(FMemo);
  resize(800, 500);
}

std::string TShowLogDlg::Text() const { return FMemo->text().toStdString(); }
