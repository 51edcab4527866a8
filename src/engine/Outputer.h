#pragma once
// Where a run's lines go: the log file (when set) and, in subclasses, a page.
#include <string>

#include "engine/RunAccount.h"
#include "infra/Object.h"

class TOutputer : public TObject {
 public:
  virtual void Attach() = 0;
  virtual void Clear() {}
  // Appends "[time] " + text to the log file when one is set.
  virtual void WriteLine(const std::string& text);
  // A line that reports a failure (a rejected row, a failed item); the
  // command line also shows these.
  virtual void WriteErrorLine(const std::string& text) { WriteLine(text); }
  // A line for the log file alone (notes a page does not show).
  virtual void WriteFileLine(const std::string& text) { TOutputer::WriteLine(text); }
  // What became of the run's records and why it ended, at its very end.
  virtual void WriteAccount(const TRunAccount& account);
  // How the account is worded (the command line names its own options).
  void SetAccountWording(const TAccountWording& wording) { FWording = wording; }
  const TAccountWording& AccountWording() const { return FWording; }
  void SetLogFile(const std::string& path) { FLogFile = path; }
  const std::string& LogFile() const { return FLogFile; }

 protected:
  std::string FLogFile;
  TAccountWording FWording;
};
