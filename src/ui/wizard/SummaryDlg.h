#pragma once
// Base of the Summary page: shows the session's summary before the run.
#include "ui/wizard/WizardDlg.h"

class TConvertSession;

class TSummaryDlg : public TWizardDlg {
  Q_OBJECT
 public:
  using TWizardDlg::TWizardDlg;
  virtual void ShowSummary(TConvertSession& /*session*/) {}
};
