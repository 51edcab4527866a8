#pragma once
// Runs a whole session and reports through an outputer.
#include "infra/Object.h"

class TTaskSession;
class TOutputer;

class TSessionExecutor : public TObject {
 public:
  virtual void SetSession(TTaskSession* session) { FSession = session; }
  // False only for errors outside the items.
  virtual bool Execute() = 0;
  virtual void Stop() = 0;
  void SetOutputer(TOutputer* outputer) { FOutputer = outputer; }
  // True in command-line mode; a window run leaves a copy of its session.
  void SetUnattended(bool unattended) { FUnattended = unattended; }

 protected:
  TTaskSession* FSession = nullptr;
  TOutputer* FOutputer = nullptr;
  bool FUnattended = false;
};
