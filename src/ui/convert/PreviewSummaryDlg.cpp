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
  auto* edit = new QSpinBox(parent);
  edit->setObjectName(name);
  edit->setRange(0, std::numeric_limits<int>::max());
  edit->setMinimumWidth(100);
  return edit;
}

}  // namespace

TPreviewSummaryDlg::TPreviewSummaryDlg(QWidget* parent)
    : TSummaryDlg(parent),
      FSummary(new QPlainTextEdit(WorkPanel())),
      FPreview(new QTableView(WorkPanel())),
      FConvertRows(new QComboBox(WorkPanel())),
      FRows(NewCountEdit(WorkPanel(), "edtConvertRows")),
      FSkipLabel(new QLabel("Skip Rows", WorkPanel())),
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
  FLogFile->setObjectName("edtLogFile");
  FLogFile->SetFilter("Log files (*.log);;All files (*)");
  FLogFile->SetDefaultExt("log");
  FLogFile->SetSaveMode(true);

  auto* settings = new QGridLayout;
  settings->addWidget(new QLabel("Convert Rows ", WorkPanel()), 0, 0);
  auto* rows = new QHBoxLayout;
  rows->addWidget(FConvertRows);
  rows->addWidget(FRows);
  rows->addWidget(FSkipLabel);
  rows->addWidget(FSkipRows);
  rows->addStretch(1);
  settings->addLayout(rows, 0, 1);
  settings->addWidget(new QLabel("Errors to allow", WorkPanel()), 1, 0);
  auto* errors = new QHBoxLayout;
  errors->addWidget(FErrorsToAllow);
  errors->addStretch(1);
  settings->addLayout(errors, 1, 1);
  settings->addWidget(new QLabel("Log File", WorkPanel()), 2, 0);
  settings->addWidget(FLogFile, 2, 1);
  settings->setColumnStretch(1, 1);

  auto* layout = new QVBoxLayout(WorkPanel());
  layout->addWidget(new QLabel("Summary", WorkPanel()));
  layout->addWidget(FSummary, 1);
  layout->addWidget(new QLabel("Preview", WorkPanel()));
  layout->addWidget(FPreview);
  layout->addLayout(settings);
}

void TPreviewSummaryDlg::ShowSummary(TConvertSession& session) {
  FSummary->setPlainText(QString::fromStdString(session.Describe()).replace("\r\n", "\n"));
}
