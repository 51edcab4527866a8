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
  // Shows the errors in view (when one is handed in and there are errors), then clears them.
  static void ShowErrors(const std::string& title, TErrorReportView* view);
  static TMemoryLogAppender* Appender();
};
