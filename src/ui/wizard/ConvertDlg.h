#pragma once
// Base of the Convert page: runs the session. The wizard wires the events
// to its view configuration (Stop, SaveSession, QueryClose, ViewDestination).
#include <functional>

#include "ui/wizard/WizardDlg.h"

class TConvertDlg : public TWizardDlg {
  Q_OBJECT
 public:
  using TWizardDlg::TWizardDlg;

  std::function<void(QObject* sender)> OnStop;
  std::function<void(QObject* sender)> OnSaveSession;
  std::function<void(QObject* sender, bool& canClose)> OnCloseQuery;
  std::function<void(QObject* sender)> OnView;

  virtual void BeginRun() {}
  virtual void EndRun() {}
};
