#pragma once
// The user's crontab as lines: the lines this program owns are tasks, every
// other line (the user's jobs, comments, settings) is kept byte for byte.
// It is read with "<command> -l" and replaced as a whole with
// "<command> FILE", which installs the new table atomically.
#include <optional>
#include <string>
#include <vector>

#include "periphery/CronTask.h"

class TCrontab {
 public:
  // The command's name comes from [Scheduler] Crontab.
  TCrontab();
  explicit TCrontab(std::string command) : FCommand(std::move(command)) {}

  // Throws EError with the command's own message when it fails (an empty
  // table is no failure).
  void Load();
  void Save();

  std::vector<TCronTask> Tasks() const;
  std::optional<TCronTask> Find(const std::string& name) const;
  // Rewrites the line of the task with that name in place, or adds one at the end.
  void Put(const TCronTask& task);
  // False when no owned line has that name.
  bool Remove(const std::string& name);

  // The table's text as it would be installed.
  std::string Text() const;
  void SetText(const std::string& text);
  const std::string& Command() const { return FCommand; }

 private:
  struct TEntry {
    std::string Line;
    std::optional<TCronTask> Task;
  };
  std::string FCommand;
  std::vector<TEntry> FEntries;
};
