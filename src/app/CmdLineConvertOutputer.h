#pragma once
// The conversion log of an unattended run: the log file as ever, every
// failure line also on the job's error output, and the counts of each item
// gathered for the job's closing summary.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/LogConvertOutputer.h"

class TConvertItem;
class TFileLogAppender;
class TLogAppender;

// What the sessions of one job did, for its summary line.
struct TJobCounts {
  int64_t Read = 0;
  int64_t Written = 0;
  int64_t Rejected = 0;
  bool Stopped = false;
  std::vector<std::string> BadFiles;
};

class TCmdLineConvertOutputer : public TLogConvertOutputer {
 public:
  // None is owned; each may be nullptr. The item's bad file is named in
  // the counts.
  TCmdLineConvertOutputer(TLogAppender* errorOutput, TJobCounts* counts, TConvertItem* item)
      : FErrorOutput(errorOutput), FCounts(counts), FItem(item) {}
  // The job's own log file: the lines go through it, so a file that can no
  // longer be written is reported once for the whole job and the run goes on.
  void SetJobLog(TFileLogAppender* jobLog) { FJobLog = jobLog; }

  void WriteLine(const std::string& text) override;
  void WriteErrorLine(const std::string& text) override;
  void OnEndEvent() override;

 private:
  TLogAppender* FErrorOutput;
  TJobCounts* FCounts;
  TConvertItem* FItem;
  TFileLogAppender* FJobLog = nullptr;
};
