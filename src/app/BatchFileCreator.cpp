/*
 * Proposes batch options for a session path: "/x/s.jif" gives log "/x/s.log" and script "/x/s.sh";
 * an empty path leaves both empty.
 */
#include "app/BatchFileCreator.h"

#include "infra/FileUtil.h"

std::unique_ptr<TBatchOptions> TBatchFileCreator::NewOptions(const std::string& sessionFile) {
  auto options = std::make_unique<TBatchOptions>();
  options->SessionFile = sessionFile;
  if (!sessionFile.empty()) {
    options->LogFile = ChangeFileExt(sessionFile, ".log");
    options->BatchFile = ChangeFileExt(sessionFile, std::string(".") + kDefaultExt);
  }
  return options;
}
