/*
 * Turns a TCronTask into one crontab line and back, and reads the stamp file that each line writes
 * around its run. CronLine joins the trigger's cron fields, an optional day check, the escaped
 * RunCommand and a trailing shell-comment tag that holds every field as key=value pairs.
 * FromCronLine finds that tag and rebuilds the task from it alone. RunCommand writes "S <start>"
 * to the stamp before the program runs and "<end> <status>" after it. ReadTaskRunInfo parses that,
 * and TaskStatusText turns it into the list's status.
 */
#include "periphery/CronTask.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/BatchOptions.h"
#include "infra/AppFolders.h"
#include "infra/FileUtil.h"
#include "infra/StrUtil.h"

namespace {

// Field values in the tag: every byte a cron line or the tag syntax could
// misread is written as ^HH.
bool TagSafe(unsigned char c) {
  // Bytes up to and including space, DEL and the tag's own separators are encoded. So an encoded
  // value never holds a space, and the " #ferrolune-task " marker cannot occur inside it. Bytes of
  // 0x80 and above pass unchanged.
  return c >= 0x80 || (c > ' ' && c != '%' && c != '^' && c != ';' && c != '=' && c != '\\' && c != 0x7F);
}

std::string TagEncode(const std::string& value) {
  std::string out;
  for (unsigned char c : value) {
    if (TagSafe(c)) {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      // Each unsafe byte becomes three characters: a space becomes "^20". The buffer has room for
      // those three plus the terminator.
      std::snprintf(hex, sizeof hex, "^%02X", c);
      out += hex;
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string TagDecode(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    // A '^' that is not followed by two hex digits, for example at the value's end, is kept as it
    // is instead of failing.
    if (value[i] == '^' && i + 2 < value.size() + 0 && HexDigit(value[i + 1]) >= 0 && HexDigit(value[i + 2]) >= 0) {
      out += static_cast<char>(HexDigit(value[i + 1]) * 16 + HexDigit(value[i + 2]));
      i += 2;
    } else {
      out += value[i];
    }
  }
  return out;
}

// cron turns an unescaped '%' in the command into a line break, so each one gets a backslash. The
// day checks already carry "\%" and are added after this escaping.
std::string CronEscape(const std::string& command) {
  std::string out;
  for (char c : command) {
    if (c == '%') out += '\\';
    out += c;
  }
  return out;
}

// Indexed by TTriggerKind's numeric value, so the order must follow the enum. FromCronLine maps
// names back by the same index.
const char* const kKindNames[] = {"once", "daily", "weekly", "monthly", "monthlydow", "boot"};

// A missing or non-numeric value falls back to the default instead of throwing. stoi reads a
// leading number, so "3x" gives 3.
int CronInt(const std::string& text, int def) {
  try {
    return text.empty() ? def : std::stoi(text);
  } catch (...) {
    return def;
  }
}

// Stamp file names keep letters, digits, '-' and '_'; every other byte is hex.
std::string FileSafe(const std::string& name) {
  std::string out;
  for (unsigned char c : name) {
    // '_' itself is escaped, so a literal underscore cannot be confused with an "_HH" escape; "a
    // b" becomes "a_20b".
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-') {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "_%02X", c);
      out += hex;
    }
  }
  return out;
}

// A crontab entry is one line, so a break in any field would split the task's line.
bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

}  // namespace

std::string TaskStampFolder() {
  const std::string folder = JoinPath(GetAppDataFolder(), "tasks");
  std::error_code ec;
  // Errors go into the error code, so this never throws, and the path is returned whether or not
  // the folder exists.
  std::filesystem::create_directories(folder, ec);
  return folder;
}

std::string TCronTask::StampFile() const { return JoinPath(TaskStampFolder(), FileSafe(Name) + ".stamp"); }

std::string TCronTask::Problem() const {
  // A name of only blanks is refused, since the table finds and replaces tasks by name and the
  // stamp file is named after it.
  if (Trim(Name).empty()) return "The task has no name.";
  if (Application.empty()) return "The task has no application.";
  for (const std::string* field : {&Name, &Application, &Parameters, &WorkingDirectory, &Comment, &Creator})
    if (HasLineBreak(*field)) return "A task's fields cannot contain line breaks.";
  return Trigger.Problem();
}

std::string TCronTask::RunCommand() const {
  const std::string stamp = TBatchOptions::ShellQuote(StampFile());
  std::string program = TBatchOptions::ShellQuote(Application);
  // Parameters are appended unquoted so the shell splits them as typed; only the program path and
  // the folder are quoted.
  if (!Parameters.empty()) program += " " + Parameters;
  // The cd runs inside the parenthesized subshell built below, so a failing cd skips the program
  // and its non-zero status becomes rc.
  if (!WorkingDirectory.empty()) program = "cd " + TBatchOptions::ShellQuote(WorkingDirectory) + " && " + program;
  // Each echo replaces the stamp file, which holds "S <epoch>" while the program runs and "<epoch>
  // <rc>" afterwards. The $? taken right after the subshell is the program's status.
  return "echo \"S $(date +%s)\" > " + stamp + "; (" + program + "); rc=$?; echo \"$(date +%s) $rc\" > " + stamp;
}

std::string TCronTask::CronLine() const {
  const TCronTrigger& t = Trigger;
  // Escaped before the day check is prefixed, because the check's '%' signs are already written as
  // "\%".
  std::string command = CronEscape(RunCommand());
  const std::string check = t.DayCheck();
  // The braces put the whole command under the check, so neither stamp is written on days the
  // check rejects.
  if (!check.empty()) command = check + " && { " + command + "; }";
  // The tag follows the command as a shell comment; begin and at are plain numbers and need no
  // encoding.
  std::string tag = std::string(kCronTaskTag) + "name=" + TagEncode(Name) + ";app=" + TagEncode(Application) +
                    ";params=" + TagEncode(Parameters) + ";dir=" + TagEncode(WorkingDirectory) +
                    ";comment=" + TagEncode(Comment) + ";creator=" + TagEncode(Creator) +
                    ";kind=" + kKindNames[static_cast<int>(t.Kind)] + ";begin=" + std::to_string(t.BeginYear) + "-" +
                    std::to_string(t.BeginMonth) + "-" + std::to_string(t.BeginDay) + ";at=" + std::to_string(t.Hour) +
                    ":" + std::to_string(t.Minute);
  auto add = [&tag](const char* key, int value) { tag += std::string(";") + key + "=" + std::to_string(value); };
  switch (t.Kind) {
    case TTriggerKind::Daily:
      add("every", t.DaysInterval);
      add("repeat", t.RepeatMinutes);
      break;
    case TTriggerKind::Weekly:
      add("every", t.WeeksInterval);
      add("weekdays", t.Weekdays);
      break;
    case TTriggerKind::MonthlyDate:
      add("days", t.Days);
      add("months", t.Months);
      break;
    case TTriggerKind::MonthlyDow:
      add("week", t.Week);
      add("weekdays", t.Weekdays);
      add("months", t.Months);
      break;
    default:
      break;
  }
  // A disabled task keeps its full line behind a '#', so FromCronLine can still read it and
  // restore its fields.
  return std::string(Enabled ? "" : "#") + t.CronFields() + " " + command + " " + tag;
}

std::optional<TCronTask> TCronTask::FromCronLine(const std::string& line) {
  // The last occurrence is used, with its leading space, so a command that itself contains the tag
  // text does not hide the real tag at the end.
  const std::size_t at = line.rfind(std::string(" ") + kCronTaskTag);
  if (at == std::string::npos) return std::nullopt;
  TCronTask task;
  // Only a '#' as the very first byte marks a task as disabled, matching what CronLine writes.
  task.Enabled = !(!line.empty() && line.front() == '#');
  std::string kind;
  int year = 0, month = 0, day = 0, hour = -1, minute = -1;
  TCronTrigger& t = task.Trigger;
  // Pairs start right after the marker; pairs without '=' are skipped.
  for (const std::string& pair : SplitString(std::string_view(line).substr(at + 1 + std::strlen(kCronTaskTag)), ';')) {
    const std::size_t eq = pair.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = pair.substr(0, eq);
    const std::string value = TagDecode(std::string_view(pair).substr(eq + 1));
    // Unknown keys are ignored, and a later duplicate key overwrites an earlier one. One "every"
    // key fills both DaysInterval and WeeksInterval, and only the one matching the kind is used.
    if (key == "name")
      task.Name = value;
    else if (key == "app")
      task.Application = value;
    else if (key == "params")
      task.Parameters = value;
    else if (key == "dir")
      task.WorkingDirectory = value;
    else if (key == "comment")
      task.Comment = value;
    else if (key == "creator")
      task.Creator = value;
    else if (key == "kind")
      kind = value;
    else if (key == "begin")
      std::sscanf(value.c_str(), "%d-%d-%d", &year, &month, &day);
    else if (key == "at")
      std::sscanf(value.c_str(), "%d:%d", &hour, &minute);
    else if (key == "every")
      t.DaysInterval = t.WeeksInterval = CronInt(value, 1);
    else if (key == "repeat")
      t.RepeatMinutes = CronInt(value, 0);
    else if (key == "weekdays")
      t.Weekdays = CronInt(value, 0);
    else if (key == "days")
      t.Days = CronInt(value, 0);
    else if (key == "months")
      t.Months = CronInt(value, 0);
    else if (key == "week")
      t.Week = CronInt(value, 1);
  }
  bool known = false;
  for (int i = 0; i < 6; ++i)
    if (kind == kKindNames[i]) {
      t.Kind = static_cast<TTriggerKind>(i);
      known = true;
    }
  // A tag without a known kind, a name, a begin year or a start hour makes the line count as the
  // user's own line, not a task.
  if (!known || task.Name.empty() || year == 0 || hour < 0) return std::nullopt;
  t.BeginYear = year;
  t.BeginMonth = month;
  t.BeginDay = day;
  t.Hour = hour;
  t.Minute = minute;
  return task;
}

TTaskRunInfo ReadTaskRunInfo(const TCronTask& task) {
  TTaskRunInfo info;
  std::ifstream in(task.StampFile());
  std::string first, second;
  // No stamp file, or an empty one, means the task has not run, and LastRun stays empty.
  if (!(in >> first)) return info;
  in >> second;
  try {
    // "S 1700000000" means running since that time; "1700000000 1" means it finished then with
    // status 1.
    if (first == "S") {
      info.Running = true;
      info.LastRun = static_cast<std::time_t>(std::stoll(second));
    } else {
      info.LastRun = static_cast<std::time_t>(std::stoll(first));
      info.ExitCode = second.empty() ? 0 : std::stoi(second);
    }
  } catch (...) {
    // Any malformed number discards the whole stamp rather than keeping part of it.
    info = TTaskRunInfo();
  }
  return info;
}

std::string TaskTimeText(std::time_t when) {
  std::tm local{};
  // localtime_r is the reentrant POSIX form, and the result is in local time.
  localtime_r(&when, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

std::string TaskStatusText(const TCronTask& task, const TTaskRunInfo& run, std::time_t now) {
  if (!task.Enabled) return "Disabled";
  if (run.Running) return "Running";
  // A failed last run is what the user needs to see, before any schedule state.
  if (run.LastRun && run.ExitCode != 0) {
    // The command line's status 2: every item ran, but not every record was written.
    const char* what = run.ExitCode == 2 ? "partly done" : "failed";
    return "Last run " + TaskTimeText(*run.LastRun) + ": " + what + " (exit " + std::to_string(run.ExitCode) + ")";
  }
  // A one-time task with no run left reports that before it reports never having run.
  if (task.Trigger.Kind == TTriggerKind::Once && !task.Trigger.NextRun(now)) return "No more runs";
  if (!run.LastRun) return "Has not run";
  return "Ready";
}

void RemoveTaskStamp(const TCronTask& task) {
  std::error_code ec;
  // The error code absorbs a missing file, so removing an absent stamp is silent.
  std::filesystem::remove(task.StampFile(), ec);
}
