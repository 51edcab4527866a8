/*
 * Passes a conversion's status events to the page. Start sets the bar's range and step from
 * TotalRows, progress moves the bar to ConvertedCount, and end writes a summary line. Lines go to
 * the memo when there is one and then to the base writer, so errors, messages and the account show
 * in both places.
 */
#include "engine/ProgressConvertOutputer.h"

#include "engine/RunAccount.h"

void TProgressConvertOutputer::Clear() {
  if (FMemo) FMemo->Clear();
  FMonitor->Reset();
}

void TProgressConvertOutputer::WriteLine(const std::string& text) {
  if (FMemo) FMemo->AppendLine(text);
  TConvertOutputer::WriteLine(text);
}

void TProgressConvertOutputer::OnErrorEvent() { WriteLine(FStatus->ErrorText); }

// Every notice of the run (the error limit, the write summary) is a line of
// the memo, not only the last one.
void TProgressConvertOutputer::OnMessageEvent() { WriteLine(FStatus->Message); }

void TProgressConvertOutputer::WriteAccount(const TRunAccount& account) {
  const std::string text = RunAccountText(account, FWording);
  WriteLine(text);
  FMonitor->SetHint(text);
}

void TProgressConvertOutputer::OnStartEvent() {
  FMonitor->StartTimer();
  FMonitor->SetMax(FStatus->TotalRows);
  FMonitor->SetProgressStep(ProgressStepFor(FStatus->TotalRows));
  FMonitor->Progress(0);
}

void TProgressConvertOutputer::OnProgressEvent() { FMonitor->Progress(FStatus->ConvertedCount); }

void TProgressConvertOutputer::OnEndEvent() {
  // The range is set again from TotalRows before the final position is placed.
  FMonitor->SetMax(FStatus->TotalRows);
  FMonitor->SetPosition(FStatus->ConvertedCount);
  std::string text = std::to_string(FStatus->ConvertedCount) + " " + FMonitor->UnitNoun() +
                     ",    Elapsed: " + FormatElapsed(FStatus->EndTime - FStatus->StartTime, true);
  // Source and destination are named only when both descriptions are set.
  if (!FStatus->SourceDescription.empty() && !FStatus->DestDescription.empty())
    text += ".    " + FStatus->SourceDescription + ",    " + FStatus->DestDescription;
  text += ".    ";
  if (FStatus->ErrorCount > 0) text += std::to_string(FStatus->ErrorCount) + " rows can not convert.";
  FMonitor->SetStatus(text);
  WriteLine(text);
  // The hint starts by pointing to the log when error text is set, then adds the message; when
  // both are empty, the earlier hint stays.
  std::string hint = FStatus->ErrorText.empty() ? std::string() : "Error, please see log.    ";
  hint += FStatus->Message;
  if (!hint.empty()) FMonitor->SetHint(hint);
}
