/*
 * Holds the user's crontab as a list of lines, each paired with the task it carries when
 * FromCronLine recognizes one. Load fills the list from "<command> -l", and Put and Remove edit it
 * by task name. Save writes Text to a temporary file and passes that file to the command. Lines
 * that carry no task pass through unchanged, so loading, editing and saving keeps the user's own
 * entries.
 */
#include "periphery/Crontab.h"

#include <unistd.h>

#include <cstdlib>

#include "infra/AppFolders.h"
#include "infra/Exception.h"
#include "infra/FileUtil.h"
#include "infra/StrUtil.h"
#include "periphery/PeripherySettings.h"
#include "periphery/Process.h"

namespace {

std::string FailureText(const TProcessResult& result, const std::string& what) {
  // The command's error output is preferred, then its normal output, then a generic text with the
  // exit code.
  std::string text(Trim(result.Err));
  if (text.empty()) text = std::string(Trim(result.Out));
  if (text.empty()) text = what + " failed with exit code " + std::to_string(result.ExitCode) + ".";
  return text;
}

}  // namespace

TCrontab::TCrontab() : FCommand(TPeripherySettings::CrontabCommand()) {}

void TCrontab::Load() {
  const TProcessResult result = TProcess::Run({FCommand, "-l"});
  if (result.ExitCode != 0) {
    // A user without a table yet: the command says so and fails.
    if (result.Err.find("no crontab for") != std::string::npos) {
      FEntries.clear();
      return;
    }
    throw EError(FailureText(result, FCommand + " -l"));
  }
  SetText(result.Out);
}

void TCrontab::SetText(const std::string& text) {
  FEntries.clear();
  std::size_t start = 0;
  // Splitting stops at the text's end, so a final newline adds no empty entry while blank lines
  // inside are kept: "a\n\nb\n" gives "a", "" and "b".
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    TEntry entry{text.substr(start, end - start), std::nullopt};
    entry.Task = TCronTask::FromCronLine(entry.Line);
    FEntries.push_back(std::move(entry));
    start = end + 1;
  }
}

std::string TCrontab::Text() const {
  std::string text;
  for (const TEntry& e : FEntries) text += e.Line + "\n";  // cron needs the last line ended
  return text;
}

void TCrontab::Save() {
  std::string path = JoinPath(GetAppDataFolder(), "crontab.XXXXXX");
  // mkstemp replaces the XXXXXX in place and creates a file with a unique name. Only the path is
  // needed, so the descriptor is closed at once.
  const int fd = ::mkstemp(path.data());
  if (fd < 0) throw EError("Cannot create a temporary file in \"" + GetAppDataFolder() + "\"");
  ::close(fd);
  struct TRemove {
    std::string Path;
    // Deletes the temporary file whenever Save exits, whether the command succeeded or an
    // exception was thrown.
    ~TRemove() { DeleteFile(Path); }
  } remove{path};
  WriteStringToFile(path, Text());
  const TProcessResult result = TProcess::Run({FCommand, path});
  if (result.ExitCode != 0) throw EError(FailureText(result, FCommand));
}

std::vector<TCronTask> TCrontab::Tasks() const {
  std::vector<TCronTask> tasks;
  for (const TEntry& e : FEntries)
    if (e.Task) tasks.push_back(*e.Task);
  return tasks;
}

std::optional<TCronTask> TCrontab::Find(const std::string& name) const {
  for (const TEntry& e : FEntries)
    if (e.Task && e.Task->Name == name) return e.Task;
  return std::nullopt;
}

void TCrontab::Put(const TCronTask& task) {
  // The task is checked before its line is built, so a task that fails the check never enters the
  // table.
  if (const std::string problem = task.Problem(); !problem.empty()) throw EError(problem);
  TEntry entry{task.CronLine(), task};
  // Only the first line with that name is replaced; names are compared exactly, without trimming.
  for (TEntry& e : FEntries)
    if (e.Task && e.Task->Name == task.Name) {
      e = std::move(entry);
      return;
    }
  FEntries.push_back(std::move(entry));
}

bool TCrontab::Remove(const std::string& name) {
  for (auto it = FEntries.begin(); it != FEntries.end(); ++it)
    if (it->Task && it->Task->Name == name) {
      FEntries.erase(it);
      return true;
    }
  return false;
}
