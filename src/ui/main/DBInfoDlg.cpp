/*
 * A dialog that shows source and target database information in a read-only memo, with Close and
 * Copy actions; DBInfoText builds the text it shows.
 */
#include "ui/main/DBInfoDlg.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QClipboard>
#include <QToolBar>
#include <QVBoxLayout>

#include "ui/main/Memo.h"

std::string DBInfoText(const std::string& sourceInfo, const std::string& destInfo) {
  std::string text;
  // An empty text gives no block, and two empty texts give an empty string; source "A" alone gives
  // "[Source DB]\nA\n\n".
  if (!sourceInfo.empty()) text += "[Source DB]\n" + sourceInfo + "\n\n";
  if (!destInfo.empty()) text += "[Target DB]\n" + destInfo + "\n\n";
  // The application's texts use CRLF; the memo shows plain lines.
  std::string lines;
  // Every carriage return is dropped, so "x\r\ny" becomes "x\ny".
  for (char c : text)
    if (c != '\r') lines += c;
  return lines;
}

TDBInfoDlg::TDBInfoDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("DBInfoDlg");
  setWindowTitle("Database Information");
  auto* layout = new QVBoxLayout(this);
  auto* tools = new QToolBar;
  tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
  tools->addAction("&Close", this, &QDialog::accept)->setObjectName("btnClose");
  tools->addAction("C&opy", this, &TDBInfoDlg::CopyText)->setObjectName("btnCopy");
  layout->addWidget(tools);
  FMemo = NewReadOnlyMemo(this, false);
  FMemo->setObjectName("memInfo");
  layout->addWidget(FMemo);
  resize(460, 300);
}

void TDBInfoDlg::ShowInfo(const std::string& sourceInfo, const std::string& destInfo) {
  FMemo->clear();
  FMemo->setText(QString::fromStdString(DBInfoText(sourceInfo, destInfo)));
}

std::string TDBInfoDlg::Text() const { return FMemo->text().toStdString(); }

// Copies the memo's text as it is shown.
void TDBInfoDlg::CopyText() const { QApplication::clipboard()->setText(FMemo->text()); }
