#pragma once
// Runs SQL text that may hold several statements.
#include <string>

class TSqlExecutor {
 public:
  virtual ~TSqlExecutor() = default;
  // True when the whole text ran; raises the engine's message otherwise.
  virtual bool Execute(const std::string& sql) = 0;
  bool Succeeded() const { return FSucceeded; }

 protected:
  bool FSucceeded = false;
};
