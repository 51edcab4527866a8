#include "infra/FileLogAppender.h"

#include "infra/LogLine.h"

void TFileLogAppender::Append(const std::string& text) {
  if (FileName.empty()) return;
  WriteLogLine(FileName, text);
}
