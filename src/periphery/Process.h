#pragma once
// Running a program without a shell: its exit status and what it printed.
#include <string>
#include <vector>

struct TProcessResult {
  int ExitCode = -1;
  std::string Out;
  std::string Err;
};

class TProcess {
 public:
  // Throws EError with the system's message when the program cannot be started.
  static TProcessResult Run(const std::vector<std::string>& argv);
  // Starts a shell command in its own session and returns at once; the
  // command outlives this process.
  static void StartDetached(const std::string& shellCommand);
};
