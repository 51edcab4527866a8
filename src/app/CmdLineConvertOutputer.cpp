/*
 * Sends conversion lines to the job log when one was set, else to the base outputer; error lines
 * additionally go to the error output with the error-level prefix.
 */
#include "app/CmdLineConvertOutputer.h"

#include "infra/FileLogAppender.h"
#include "infra/Logger.h"

void TCmdLineConvertOutputer::WriteLine(const std::string& text) {
  if (FJobLog)
    FJobLog->Append(text);
  else
    TLogConvertOutputer::WriteLine(text);
}

void TCmdLineConvertOutputer::WriteErrorLine(const std::string& text) {
  WriteLine(text);
  if (FErrorOutput) FErrorOutput->Append(TLogger::LevelPrefix(llError) + text);
}
