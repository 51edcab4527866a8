#pragma once
// The Summary page of both wizards for table destinations: the session's
// summary, the preview of the mapped sample rows, and the run settings
// (rows to convert, errors to allow, log file).
#include "ui/wizard/SummaryDlg.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QSpinBox;
class QTableView;
class TFileNameEdit;

class TPreviewSummaryDlg : public TSummaryDlg {
  Q_OBJECT
 public:
  explicit TPreviewSummaryDlg(QWidget* parent = nullptr);

  void ShowSummary(TConvertSession& session) override;

 private:
  QPlainTextEdit* FSummary;
  QTableView* FPreview;
  QComboBox* FConvertRows;
  QSpinBox* FRows;
  QLabel* FSkipLabel;
  QSpinBox* FSkipRows;
  QSpinBox* FErrorsToAllow;
  TFileNameEdit* FLogFile;
};
