/*
 * Extends the log outputer with a progress line redrawn in place. Each draw starts with a carriage
 * return and ends with the erase-to-end-of-line sequence, and draws happen at most once per 100
 * ms. ClearLine wipes the line before other output. OnEndEvent adds each finished item's counts to
 * running totals, so the record count keeps rising across items while the percentage covers the
 * current item only. WriteLine also collects failure reasons for the final report.
 */
#include "app/QuickImportProgress.h"

#include <string>

// Zero until a start or progress event sets FStarted.
std::int64_t TQuickImportProgress::Elapsed() const { return FStarted < 0 ? 0 : TConvertStatus::NowMs() - FStarted; }

void TQuickImportProgress::OnStartEvent() {
  if (FStarted < 0) FStarted = TConvertStatus::NowMs();
}

void TQuickImportProgress::ShowScan(std::int64_t records) {
  const std::int64_t now = TConvertStatus::NowMs();
  // FLastDraw is shared with the progress line, so both draws count against the same 100 ms.
  if (!FEnabled || now - FLastDraw < 100) return;
  FLastDraw = now;
  std::fprintf(FOut, "\rlooking at every record for the column types: %lld\x1b[K", static_cast<long long>(records));
  std::fflush(FOut);
  FDrawn = true;
}

void TQuickImportProgress::OnProgressEvent() {
  if (!FEnabled) return;
  const std::int64_t now = TConvertStatus::NowMs();
  if (FStarted < 0) FStarted = now;
  if (now - FLastDraw < 100) return;
  FLastDraw = now;
  // done covers finished items plus the current one; 2000 records after 4 s gives 500 records/s.
  const std::int64_t done = FDoneConverted + FDoneErrors + FStatus->ConvertedCount + FStatus->ErrorCount;
  const double seconds = (now - FStarted) / 1000.0;
  const double rate = seconds > 0 ? done / seconds : 0;
  char line[160];
  int n = std::snprintf(line, sizeof line, "\r%lld records  %.0f records/s", static_cast<long long>(done), rate);
  const std::int64_t itemDone = FStatus->ConvertedCount + FStatus->ErrorCount;
  // The percentage and time left appear only when the item's row total is known and the first part
  // fitted in the buffer. For example, 300 of 1200 rows at 100 records/s shows 25% and 9 s left.
  if (FStatus->TotalRows > 0 && n > 0 && n < static_cast<int>(sizeof line)) {
    const double part = static_cast<double>(itemDone) / static_cast<double>(FStatus->TotalRows);
    const double left = rate > 0 ? (FStatus->TotalRows - itemDone) / rate : 0;
    n += std::snprintf(line + n, sizeof line - n, "  %3.0f%%  %.0f s left", part > 1 ? 100.0 : part * 100,
                       left > 0 ? left : 0);
  }
  std::fputs(line, FOut);
  std::fputs("\x1b[K", FOut);
  std::fflush(FOut);
  FDrawn = true;
}

void TQuickImportProgress::WriteLine(const std::string& text) {
  TLogConvertOutputer::WriteLine(text);
  // The executor writes "Convert Failed", the place, then the reason.
  if (FNextIsFailure) {
    FFailures.push_back(text);
    FNextIsFailure = false;
  } else if (text.rfind("ConvertSessionExecutor.Convert ", 0) == 0) {
    FNextIsFailure = true;
  }
}

void TQuickImportProgress::OnEndEvent() {
  TLogConvertOutputer::OnEndEvent();
  // An item that ended with no start or progress event still gets a start time from its status.
  if (FStarted < 0) FStarted = FStatus->StartTime;
  FDoneConverted += FStatus->ConvertedCount;
  FDoneErrors += FStatus->ErrorCount;
}

void TQuickImportProgress::ClearLine() {
  if (!FDrawn) return;
  std::fputs("\r\x1b[K", FOut);
  std::fflush(FOut);
  FDrawn = false;
}
