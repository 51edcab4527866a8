/*
 * The log gets lines only when a path is set; accounts go through the virtual WriteLine.
 */
#include "engine/Outputer.h"

#include "infra/LogLine.h"

void TOutputer::WriteLine(const std::string& text) {
  if (!FLogFile.empty()) WriteLogLine(FLogFile, text);
}

void TOutputer::WriteAccount(const TRunAccount& account) { WriteLine(RunAccountText(account, FWording)); }
