#pragma once
// What the window layer hands the application object: its event loop and
// its error report. A build without windows hands none.
#include "infra/ErrorReportView.h"

class TWindowMode : public TErrorReportView {
 public:
  // Runs until the main window closes; returns the process exit status.
  virtual int Run(int argc, char** argv) = 0;
};
