/*
 * Builds the Summary page's controls on the inherited work panel: a read-only summary text, a
 * fixed-height preview grid, and a grid layout of the run settings below them. ShowSummary fills
 * the text from the session's description.
 */
#include "ui/convert/PreviewSummaryDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>
#include <limits>

#include "engine/ConvertSession.h"
#include "ui/wizard/FileNameEdit.h"

namespace {

// No value below 0, no upper bound.
QSpinBox* NewCountEdit(QWidget* parent, const char* name) {
  // Serves the row, skip and error counts; the caller gives the object name.
  auto* edit = new QSpinBox(parent);
  edit->setObjectName(name);
  edit->setRange(0, std::numeric_limits<int>::max());
  edit->setMinimumWidth(100);
  return edit;
}

}  // namespace

// Every control is created in the initializer list as a child of WorkPanel, so the buddy labels
// and layouts below can refer to them.
TPreviewSummaryDlg::TPreviewSummaryDlg(QWidget* parent)
    : TSummaryDlg(parent),
      FSummary(new QPlainTextEdit(WorkPanel())),
      FPreview(new QTableView(WorkPanel())),
      FConvertRows(new QComboBox(WorkPanel())),
      FRows(NewCountEdit(WorkPanel(), "edtConvertRows")),
      FSkipLabel(new QLabel("S&kip Rows", WorkPanel())),
      FSkipRows(NewCountEdit(WorkPanel(), "edtSkipRows")),
      FErrorsToAllow(NewCountEdit(WorkPanel(), "edtErrorsToAllow")),
      FLogFile(new TFileNameEdit(WorkPanel())) {
  setObjectName("PreviewSummaryDlg");
  FSummary->setObjectName("memSummary");
  FSummary->setAccessibleName("Summary");
  FSummary->setReadOnly(true);
  FPreview->setObjectName("grdPreview");
  FPreview->setAccessibleName("Preview");
  FPreview->setFixedHeight(160);
  FConvertRows->setObjectName("cbbConvertRows");
  FConvertRows->addItems({"All", "Part"});
  FSkipLabel->setObjectName("lblSkipRows");
  // The "S&kip Rows" mnemonic moves the focus to the skip count.
  FSkipLabel->setBuddy(FSkipRows);
  FRows->setAccessibleName("Rows to convert");
  FLogFile->setObjectName("edtLogFile");
  FLogFile->SetFilter("Log files (*.log);;All files (*)");
  FLogFile->SetDefaultExt("log");
  FLogFile->SetSaveMode(true);

  // Row 0 holds the All/Part choice with the row and skip counts, row 1 the errors to allow, and
  // row 2 the log file. Column 1 takes the spare width.
  auto* settings = new QGridLayout;
  // Labels whose mnemonics put the keys into their controls.
  auto buddy = [this](const char* text, QWidget* control) {
    auto* label = new QLabel(text, WorkPanel());
    label->setBuddy(control);
    return label;
  };
  settings->addWidget(buddy("&Convert Rows ", FConvertRows), 0, 0);
  auto* rows = new QHBoxLayout;
  rows->addWidget(FConvertRows);
  rows->addWidget(FRows);
  rows->addWidget(FSkipLabel);
  rows->addWidget(FSkipRows);
  rows->addStretch(1);
  settings->addLayout(rows, 0, 1);
  settings->addWidget(buddy("&Errors to allow", FErrorsToAllow), 1, 0);
  auto* errors = new QHBoxLayout;
  errors->addWidget(FErrorsToAllow);
  errors->addStretch(1);
  settings->addLayout(errors, 1, 1);
  settings->addWidget(buddy("&Log File", FLogFile), 2, 0);
  settings->addWidget(FLogFile, 2, 1);
  settings->setColumnStretch(1, 1);

  auto* layout = new QVBoxLayout(WorkPanel());
  layout->addWidget(new QLabel("Summary", WorkPanel()));
  // The summary takes the spare height; the preview keeps its fixed 160 pixels.
  layout->addWidget(FSummary, 1);
  layout->addWidget(new QLabel("Preview", WorkPanel()));
  layout->addWidget(FPreview);
  layout->addLayout(settings);
}

void TPreviewSummaryDlg::ShowSummary(TConvertSession& session) {
  // CRLF line ends from the description become single newlines for the text edit.
  FSummary->setPlainText(QString::fromStdString(session.Describe()).replace("\r\n", "\n"));
}
