/*
 * With a failure output set, the first EInOutError clears FileName, so later Appends return at
 * once, and the error goes to that output with the error-level prefix.
 */
#include "infra/FileLogAppender.h"

#include "infra/Exception.h"
#include "infra/LogLine.h"
#include "infra/Logger.h"

void TFileLogAppender::Append(const std::string& text) {
  if (FileName.empty()) return;
  if (!FFailureOutput) {
    WriteLogLine(FileName, text);
    return;
  }
  try {
    WriteLogLine(FileName, text);
  } catch (const EInOutError& e) {
    FileName.clear();
    FFailureOutput->Append(std::string(TLogger::LevelPrefix(llError)) + e.what() + " - logging to this file stopped.");
  }
}
