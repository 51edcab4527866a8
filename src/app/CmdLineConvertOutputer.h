#pragma once
// The conversion log of an unattended run: the log file as ever, and every
// failure line also on the job's error output.
#include <string>

#include "engine/LogConvertOutputer.h"

class TFileLogAppender;
class TLogAppender;

class TCmdLineConvertOutputer : public TLogConvertOutputer {
 public:
  // Not owned; may be nullptr.
  explicit TCmdLineConvertOutputer(TLogAppender* errorOutput) : FErrorOutput(errorOutput) {}
  // The job's own log file: the lines go through it, so a file that can no
  // longer be written is reported once for the whole job and the run goes on.
  void SetJobLog(TFileLogAppender* jobLog) { FJobLog = jobLog; }

  void WriteLine(const std::string& text) override;
  void WriteErrorLine(const std::string& text) override;
  void WriteFileLine(const std::string& text) override { WriteLine(text); }

 private:
  TLogAppender* FErrorOutput;
  TFileLogAppender* FJobLog = nullptr;
};
