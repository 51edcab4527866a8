#pragma once
#include <string>

class TMemoryLogAppender;

// Error memory log of window mode: collects error-level messages of the
// global logger so that a run can show them once at its end.
class TExceptionStat {
 public:
  using ShowHook = void (*)(const std::string& title, const std::string& text);

  static void InitErrorLog();
  static void DoneErrorLog();
  static bool HasErrors();
  static void ClearErrors();
  static std::string GetErrors();
  // Shows the error-report window (through the hook) when there are errors, then clears them.
  static void ShowErrors(const std::string& title);
  static void SetShowHook(ShowHook hook);
  static TMemoryLogAppender* Appender();
};
