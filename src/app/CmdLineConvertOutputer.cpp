#include "app/CmdLineConvertOutputer.h"

#include <algorithm>

#include "engine/BadFileCreator.h"
#include "engine/ConvertItem.h"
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

void TCmdLineConvertOutputer::OnEndEvent() {
  TLogConvertOutputer::OnEndEvent();
  if (!FCounts) return;
  FCounts->Written += FStatus->ConvertedCount;
  FCounts->Rejected += FStatus->ErrorCount;
  FCounts->Read += FStatus->ConvertedCount + FStatus->ErrorCount;
  if (FItem && FItem->BadFileCreator().HasRows()) {
    const std::string& badFile = FItem->BadFileCreator().FileName();
    auto& files = FCounts->BadFiles;
    if (std::find(files.begin(), files.end(), badFile) == files.end()) files.push_back(badFile);
  }
}
