/*
 * Turns status events into lines of the conversion log: errors and messages are written as they
 * come. At the end the source and destination descriptions come first, only when both are
 * nonempty, then the converted count and elapsed time, plus the error count when above 0.
 */
#include "engine/LogConvertOutputer.h"

void TLogConvertOutputer::OnErrorEvent() { WriteErrorLine(FStatus->ErrorText); }

void TLogConvertOutputer::OnMessageEvent() { WriteLine(FStatus->Message); }

void TLogConvertOutputer::OnEndEvent() {
  if (!FStatus->SourceDescription.empty() && !FStatus->DestDescription.empty()) {
    WriteLine(FStatus->SourceDescription);
    WriteLine(FStatus->DestDescription);
  }
  std::string line = std::to_string(FStatus->ConvertedCount) + " records" +
                     "    Elapsed: " + FormatElapsed(FStatus->EndTime - FStatus->StartTime, true);
  if (FStatus->ErrorCount > 0) line += ".  " + std::to_string(FStatus->ErrorCount) + " rows can not convert.";
  WriteLine(line);
}
