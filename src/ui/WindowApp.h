#pragma once
// The window application: Qt start-up, the main window and the event loop.
#include <cstdint>
#include <memory>
#include <string>

#include "app/WindowMode.h"
#include "infra/WorkControl.h"

// What main hands the application object when the window layer is linked in.
class TWindowApplication : public TWindowMode {
 public:
  int Run(int argc, char** argv) override;
  // The error report window for an error the core collected (start-up,
  // "Convert Has Exception."); works before the window application runs too.
  void ShowErrorReport(const std::string& title, const std::string& text) override;
};

// The sink the window hands long work: every report is also a turn of Qt's
// event loop, so the window stays responsive during a run.
class TEventLoopProgressSink : public TProgressSink {
 public:
  void Progress(std::int64_t done, std::int64_t total) override;
};

// An error that reached the event loop in window mode: logged at error level
// (so it lands in "exception.log") and shown in the error report window.
void ReportWindowException(const std::string& message);

// Runs until the main window closes; returns the event loop's status.
int RunWindowApplication(int argc, char** argv);
// Names the application and keeps C number formatting (needs a QApplication).
void ConfigureWindowApplication();
