#include "engine/Outputer.h"

#include "infra/LogLine.h"

void TOutputer::WriteLine(const std::string& text) {
  if (!FLogFile.empty()) WriteLogLine(FLogFile, text);
}
