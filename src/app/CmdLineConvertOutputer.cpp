#include "app/CmdLineConvertOutputer.h"

#include <algorithm>

#include "engine/BadFileCreator.h"
#include "engine/ConvertItem.h"
#include "infra/Exception.h"
#include "infra/Logger.h"

void TCmdLineConvertOutputer::WriteLine(const std::string& text) {
  try {
    TLogConvertOutputer::WriteLine(text);
  } catch (const EInOutError& e) {
    FLogFile.clear();
    if (FErrorOutput)
      FErrorOutput->Append(std::string(TLogger::LevelPrefix(llError)) + e.what() +
                           " - logging to this file stopped.");
  }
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
