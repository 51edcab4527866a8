#pragma once
// The conversion log of a quick import plus, on a terminal, one progress
// line on standard error: records, records per second, and the percentage
// and time left when the record count is known.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/LogConvertOutputer.h"

class TQuickImportProgress : public TLogConvertOutputer {
 public:
  // Draws only when enabled (standard error is a terminal).
  explicit TQuickImportProgress(bool enabled, std::FILE* out = stderr) : FEnabled(enabled), FOut(out) {}
  ~TQuickImportProgress() override { ClearLine(); }

  void OnStartEvent() override;
  void OnProgressEvent() override;
  // Also keeps the reasons of failed items.
  void WriteLine(const std::string& text) override;
  const std::vector<std::string>& Failures() const { return FFailures; }
  void OnEndEvent() override;
  std::int64_t Elapsed() const;
  void ClearLine();
  // The pass that looks at every record before a table is created.
  void ShowScan(std::int64_t records);

 private:
  bool FEnabled;
  std::FILE* FOut;
  std::int64_t FStarted = -1;
  std::int64_t FLastDraw = 0;
  std::int64_t FDoneConverted = 0;
  std::int64_t FDoneErrors = 0;
  bool FDrawn = false;
  bool FNextIsFailure = false;
  std::vector<std::string> FFailures;
};
