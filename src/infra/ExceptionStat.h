#pragma once
#include <string>

class TErrorReportView;
class TMemoryLogAppender;

// Error memory log of window mode: collects error-level messages of the
// global logger so that a run can show them once at its end.
class TExceptionStat {
 public:
  static void InitErrorLog();
  static void DoneErrorLog();
  static bool HasErrors();
  static void ClearErrors();
  static std::string GetErrors();
  // The errors so far, cleared in the same step (the worker of a run and the
  // window may both report).
  static std::string TakeErrors();
  // Takes the errors and shows them in view (when one is handed in and there were any).
  static void ShowErrors(const std::string& title, TErrorReportView* view);
  static TMemoryLogAppender* Appender();
};
