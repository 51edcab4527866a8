#pragma once
// One scheduled task: a line of the user's crontab that this program owns.
// The line ends in a shell comment tagged "#ferrolune-task" that carries the
// task's fields, so the line alone describes the task; lines without the tag
// belong to the user and are never read as tasks.
#include <ctime>
#include <optional>
#include <string>

#include "periphery/CronTrigger.h"

inline constexpr const char* kCronTaskTag = "#ferrolune-task ";

class TCronTask {
 public:
  std::string Name;
  std::string Application;
  std::string Parameters;  // shell words, as typed
  std::string WorkingDirectory;
  std::string Comment;
  std::string Creator;
  bool Enabled = true;
  TCronTrigger Trigger;

  // Why the task cannot be written as a crontab line; empty when it can.
  std::string Problem() const;
  // The crontab line (without a line break); a disabled task's line is commented out.
  std::string CronLine() const;
  // The task a line carries; none for a line this program does not own.
  static std::optional<TCronTask> FromCronLine(const std::string& line);

  // What the line runs once its day checks pass: the program, with the run
  // stamp written before and after (plain shell, no cron escapes).
  std::string RunCommand() const;
  // The file the line writes its stamp to.
  std::string StampFile() const;
};

// What the stamp file tells about the last run.
struct TTaskRunInfo {
  std::optional<std::time_t> LastRun;
  bool Running = false;
  int ExitCode = 0;
};
TTaskRunInfo ReadTaskRunInfo(const TCronTask& task);
// Status text for the list: "Disabled", "Running", "Has not run", "No more runs", "Ready", or,
// when the last run did not end with exit status 0, its time and status
// ("Last run 2026-12-13 03:46: failed (exit 1)").
std::string TaskStatusText(const TCronTask& task, const TTaskRunInfo& run, std::time_t now);
// Local date and time as "yyyy-mm-dd hh:mm".
std::string TaskTimeText(std::time_t when);
// Deletes the stamp of a task that is gone (none there is no failure).
void RemoveTaskStamp(const TCronTask& task);
// The folder of the stamp files (created when missing).
std::string TaskStampFolder();
