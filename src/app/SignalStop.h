#pragma once
// SIGINT and SIGTERM during the unattended job act as the Stop button: the
// handlers only set the process's stop request, and the job ends its
// current batch, says where a re-run continues and exits with 2. A second
// signal ends the process at once.
#include <csignal>

class TSignalStop {
 public:
  // Installs the handlers; the destructor puts the earlier ones back.
  TSignalStop();
  ~TSignalStop();
  TSignalStop(const TSignalStop&) = delete;
  TSignalStop& operator=(const TSignalStop&) = delete;

 private:
  struct sigaction FOldInt {};
  struct sigaction FOldTerm {};
};
