/*
 * Tests the cron side of the periphery code. TCronTrigger turns a schedule into five cron fields,
 * an optional shell day check and a next run time, and TCronTask writes a task as one tagged
 * crontab line and reads it back. TCronExpr matches times to cron fields, and TCrontab edits a
 * table through a crontab command while keeping every line it does not own. The tests also cover
 * the run stamp from which status text is built. Every test runs in PeripheryTestHome, where the
 * crontab command is the test folder's crontab.sh; UseFileCrontab keeps the table in the folder's
 * crontab file. Only RealCrontabRoundTrip reaches the real table, and only on request.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "infra/Exception.h"
#include "infra/FileUtil.h"
#include "periphery/CronExpr.h"
#include "periphery/CronTask.h"
#include "periphery/Crontab.h"
#include "periphery/PeripherySettings.h"
#include "periphery/PeripheryTestHome.h"
#include "periphery/Process.h"

namespace {

using K = TTriggerKind;

// Sets the kind, begin date and time of day; intervals, weekday, day and month masks keep their
// defaults.
TCronTrigger Trigger(K kind, int y, int mo, int d, int h, int mi) {
  TCronTrigger t;
  t.Kind = kind;
  t.BeginYear = y;
  t.BeginMonth = mo;
  t.BeginDay = d;
  t.Hour = h;
  t.Minute = mi;
  return t;
}

TCronTask Task(const std::string& name, const TCronTrigger& trigger) {
  TCronTask task;
  task.Name = name;
  task.Application = "/opt/jobs/orders import.sh";
  task.Creator = "alice";
  task.Trigger = trigger;
  return task;
}

class CronTaskTest : public PeripheryTestHome {};

// Each kind: its cron fields, whether the line needs a day check, and the next run after a time.
TEST_F(CronTaskTest, EachKindGivesItsCronFieldsAndNextRun) {
  // A next of nullopt means no run after the time given.
  struct Case {
    const char* what;
    TCronTrigger trigger;
    std::string fields;
    bool dayCheck;
    std::time_t after;
    std::optional<std::time_t> next;
  };
  std::vector<Case> cases;
  auto add = [&](const char* what, TCronTrigger t, std::string fields, bool check, std::time_t after,
                 std::optional<std::time_t> next) {
    cases.push_back({what, t, std::move(fields), check, after, next});
  };

  // 2026-12-13 is a Sunday, so Monday is the 14th and Friday the 18th.
  const std::time_t now = Utc(2026, 12, 13, 10, 0);  // a Sunday
  // Cron fields hold no year, and a single run is expected to come with a day check.
  add("once", Trigger(K::Once, 2026, 12, 20, 9, 30), "30 9 20 12 *", true, now, Utc(2026, 12, 20, 9, 30));
  // A time exactly at the run gives no next run, so NextRun looks strictly after its argument.
  add("once, past", Trigger(K::Once, 2026, 12, 20, 9, 30), "30 9 20 12 *", true, Utc(2026, 12, 20, 9, 30),
      std::nullopt);
  add("daily", Trigger(K::Daily, 2026, 12, 13, 8, 0), "0 8 * * *", false, now, Utc(2026, 12, 14, 8, 0));
  TCronTrigger every3 = Trigger(K::Daily, 2026, 12, 12, 8, 0);
  every3.DaysInterval = 3;
  // Runs fall on the 12th, 15th, 18th and so on; the fields fire daily and the day check keeps
  // every third day, so the next run after the 13th is the 15th.
  add("every 3 days", every3, "0 8 * * *", true, now, Utc(2026, 12, 15, 8, 0));
  TCronTrigger quarter = Trigger(K::Daily, 2026, 12, 13, 10, 5);
  quarter.RepeatMinutes = 15;
  // Starting at minute 5 every 15 minutes gives minutes 5, 20, 35 and 50, so after 10:06 the next
  // is 10:20.
  add("every 15 minutes", quarter, "5-59/15 * * * *", false, Utc(2026, 12, 13, 10, 6), Utc(2026, 12, 13, 10, 20));
  TCronTrigger twoHours = Trigger(K::Daily, 2026, 12, 13, 9, 30);
  twoHours.RepeatMinutes = 120;
  // Starting at 9:30 every two hours gives odd hours, 1-23/2, so after 10:00 the next is 11:30.
  add("every 2 hours", twoHours, "30 1-23/2 * * *", false, now, Utc(2026, 12, 13, 11, 30));
  TCronTrigger weekly = Trigger(K::Weekly, 2026, 12, 13, 7, 0);
  weekly.WeeksInterval = 2;
  // Bit 0 is Sunday, so 2 is Monday and 32 Friday; 127 sets all seven days.
  weekly.Weekdays = 2 | 32;  // Monday, Friday
  // The 13th–19th is a run week and the 20th–26th is skipped: after Monday 14th 08:00 the next is
  // Friday the 18th, and after Saturday the 19th it is Monday the 28th.
  add("every 2 weeks", weekly, "0 7 * * 1,5", true, Utc(2026, 12, 14, 8, 0), Utc(2026, 12, 18, 7, 0));
  add("every 2 weeks, skipped week", weekly, "0 7 * * 1,5", true, Utc(2026, 12, 19, 0, 0), Utc(2026, 12, 28, 7, 0));
  TCronTrigger monthly = Trigger(K::MonthlyDate, 2026, 12, 13, 6, 0);
  // Bit 0 is day 1 and bit 14 day 15; 4095 sets all twelve months. The date fields alone say
  // everything, so no day check is needed.
  monthly.Days = 1 | (1 << 14);
  monthly.Months = 4095;
  add("monthly by date", monthly, "0 6 1,15 1,2,3,4,5,6,7,8,9,10,11,12 *", false, now, Utc(2026, 12, 15, 6, 0));
  TCronTrigger lastFriday = Trigger(K::MonthlyDow, 2026, 12, 13, 18, 0);
  // Week 5 is the last week; months 1|2048 are January and December. The fields fire every Friday
  // and the day check keeps only the last one, the 25th.
  lastFriday.Week = 5;
  lastFriday.Weekdays = 32;
  lastFriday.Months = 1 | 2048;
  add("last Friday", lastFriday, "0 18 * 1,12 5", true, now, Utc(2026, 12, 25, 18, 0));
  TCronTrigger firstMonday = lastFriday;
  firstMonday.Week = 1;
  firstMonday.Weekdays = 2;
  // The first Monday of December (the 7th) has passed, so the next run is the first Monday in
  // January, 2027-01-04.
  add("first Monday", firstMonday, "0 18 * 1,12 1", true, now, Utc(2027, 1, 4, 18, 0));
  // A start-up trigger has no run time to compute.
  add("at start-up", Trigger(K::Boot, 2026, 12, 13, 0, 0), "@reboot", false, now, std::nullopt);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.trigger.Problem(), "");
    EXPECT_EQ(c.trigger.CronFields(), c.fields);
    EXPECT_EQ(!c.trigger.DayCheck().empty(), c.dayCheck);
    EXPECT_EQ(c.trigger.NextRun(c.after), c.next);
    const std::string line = Task("t", c.trigger).CronLine();
    // The line must begin with the fields and a space.
    EXPECT_EQ(line.rfind(c.fields + " ", 0), 0u) << line;
  }
}

TEST_F(CronTaskTest, TriggersCronCannotRunAreRefused) {
  TCronTrigger weekly = Trigger(K::Weekly, 2026, 12, 13, 7, 0);
  // A weekly trigger with no weekdays set.
  EXPECT_EQ(weekly.Problem(), "Choose at least one weekday.");
  TCronTrigger monthly = Trigger(K::MonthlyDate, 2026, 12, 13, 7, 0);
  monthly.Days = 1;
  EXPECT_EQ(monthly.Problem(), "Choose at least one month.");
  TCronTrigger repeat = Trigger(K::Daily, 2026, 12, 13, 7, 0);
  // Steps of 15 and 120 minutes are accepted above; 7 is refused.
  repeat.RepeatMinutes = 7;
  EXPECT_NE(repeat.Problem(), "");
  // Put checks the trigger itself, so the refusal comes before any table command runs.
  EXPECT_THROW(TCrontab("true").Put(Task("w", weekly)), EError);
}

// The tag carries every field, whatever characters they hold.
TEST_F(CronTaskTest, LineCarriesTheTaskBack) {
  TCronTrigger t = Trigger(K::MonthlyDow, 2026, 12, 13, 18, 45);
  t.Week = 3;
  t.Weekdays = 4 | 8;
  t.Months = 6;
  // The name and comment hold %, ;, =, ^, backslash and #, all of which must survive inside the
  // tag.
  TCronTask task = Task("Orders 100%; a=b ^x", t);
  task.Parameters = "--verbose 'a b'";
  task.WorkingDirectory = "/tmp/work dir";
  task.Comment = "nightly, \\ all # orders";
  task.Enabled = false;
  const std::string line = task.CronLine();
  // A disabled task is written as a commented-out line.
  EXPECT_EQ(line.front(), '#');
  // Cron turns a % in a command into a line break, so none may appear after the tag.
  EXPECT_EQ(line.find('%', line.find(kCronTaskTag)), std::string::npos) << "a % in the tag would end cron's command";
  const std::optional<TCronTask> back = TCronTask::FromCronLine(line);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->CronLine(), line);
  EXPECT_EQ(back->Name, task.Name);
  EXPECT_EQ(back->Comment, task.Comment);
  EXPECT_FALSE(back->Enabled);
  // An ordinary job line with a comment is not a task line.
  EXPECT_FALSE(TCronTask::FromCronLine("0 5 * * * backup.sh # nightly"));
}

// The day checks the line runs agree with the ones the next run is computed from.
TEST_F(CronTaskTest, ShellDayChecksAgreeWithTheComputedDays) {
  // With TZ set to UTC, localtime_r gives today's UTC date for comparison with DayAllowed.
  setenv("TZ", "UTC", 1);
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  const int y = today.tm_year + 1900, m = today.tm_mon + 1, d = today.tm_mday;
  std::vector<TCronTrigger> triggers;
  // Three starts a day apart with a 3-day interval: exactly one of them allows today. The two
  // weekly starts a week apart with a 2-week interval likewise split, so the count of allowed
  // triggers lies strictly between zero and the total.
  for (int back = 0; back < 3; ++back) {
    std::time_t begin = now - back * 86400;
    TCronTrigger daily = TCronTrigger::StartingAt(K::Daily, begin);
    daily.DaysInterval = 3;
    triggers.push_back(daily);
  }
  for (int back = 0; back < 2; ++back) {
    TCronTrigger weekly = TCronTrigger::StartingAt(K::Weekly, now - back * 7 * 86400);
    weekly.WeeksInterval = 2;
    weekly.Weekdays = 127;
    triggers.push_back(weekly);
  }
  // Week 1 to week 5 with all weekdays: only the weeks that hold today allow it.
  for (int week = 1; week <= 5; ++week) {
    TCronTrigger monthly = TCronTrigger::StartingAt(K::MonthlyDow, now);
    monthly.Week = week;
    monthly.Weekdays = 127;
    monthly.Months = 4095;
    triggers.push_back(monthly);
  }
  triggers.push_back(TCronTrigger::StartingAt(K::Once, now));
  // A single run dated a year back never allows today.
  TCronTrigger lastYear = TCronTrigger::StartingAt(K::Once, now);
  lastYear.BeginYear -= 1;
  triggers.push_back(lastYear);
  int allowed = 0;
  for (const TCronTrigger& t : triggers) {
    std::string check;
    // Drops the backslash before each %, as cron does before handing the command to the shell.
    for (std::size_t i = 0; i < t.DayCheck().size(); ++i)
      if (!(t.DayCheck()[i] == '\\' && t.DayCheck()[i + 1] == '%')) check += t.DayCheck()[i];
    const TProcessResult run = TProcess::Run({"/bin/sh", "-c", check});
    SCOPED_TRACE(check);
    // The shell check exits 0 exactly on the days DayAllowed accepts.
    EXPECT_EQ(run.ExitCode == 0, t.DayAllowed(y, m, d));
    allowed += run.ExitCode == 0;
  }
  EXPECT_GT(allowed, 0);
  EXPECT_LT(allowed, static_cast<int>(triggers.size()));
}

TEST_F(CronTaskTest, CronExprFollowsCronsDayRule) {
  // When both day of month and weekday are restricted, a day matches if either matches: May 1st on
  // a Wednesday passes by date, May 4th on a Monday by weekday, and May 4th on a Tuesday by
  // neither.
  const TCronExpr both("0 0 1 * 1");  // the 1st or any Monday
  EXPECT_TRUE(both.Day(1, 5, 3));
  EXPECT_TRUE(both.Day(4, 5, 1));
  EXPECT_FALSE(both.Day(4, 5, 2));
  // Minutes 0, 20 and 40 in hours 8 to 10, on Sundays in February only.
  const TCronExpr steps("*/20 8-10 * 2 0");
  EXPECT_TRUE(steps.Minute(40));
  EXPECT_FALSE(steps.Minute(50));
  EXPECT_TRUE(steps.Day(9, 2, 0));
  EXPECT_FALSE(steps.Day(9, 3, 0));
  // Hour 24 is out of range, and @reboot is a special line, not an expression.
  EXPECT_THROW(TCronExpr("0 24 * * *"), EError);
  EXPECT_THROW(TCronExpr("@reboot"), EError);
}

class CrontabTest : public PeripheryTestHome {};

// The user's own lines (jobs, comments, settings, odd spacing and line ends)
// survive creating, editing and deleting tasks byte for byte.
TEST_F(CrontabTest, TasksChangeOnlyTheirOwnLines) {
  UseFileCrontab();
  // Covers a comment, a setting, trailing spaces, an empty line, a CRLF ending and a comment that
  // names the tag without being a task line.
  const std::string foreign =
      "# m h dom mon dow command\n"
      "MAILTO=\"\"\n"
      "*/5 * * * *   /usr/bin/backup --all   \n"
      "\n"
      "0 3 * * * echo '100%' # ferrolune-task lookalike\r\n";
  WriteStringToFile(Path("crontab"), foreign);

  TCrontab table;
  table.Load();
  // None of these lines counts as a task.
  EXPECT_TRUE(table.Tasks().empty());
  table.Put(Task("first", Trigger(K::Daily, 2026, 12, 13, 8, 0)));
  table.Put(Task("second", Trigger(K::Boot, 2026, 12, 13, 0, 0)));
  table.Save();
  const std::string written = ReadFileToString(Path("crontab"));
  // New tasks are appended after the foreign text, which stays byte for byte.
  ASSERT_EQ(written.rfind(foreign, 0), 0u);

  TCrontab again;
  again.Load();
  ASSERT_EQ(again.Tasks().size(), 2u);
  TCronTask first = *again.Find("first");
  const std::string secondLine = again.Find("second")->CronLine();
  first.Trigger.Hour = 21;
  first.Enabled = false;
  again.Put(first);
  again.Save();
  std::string edited = ReadFileToString(Path("crontab"));
  // The edited task keeps its place right after the foreign text, now commented out and at hour
  // 21.
  EXPECT_EQ(edited.rfind(foreign + "#0 21 * * * ", 0), 0u) << edited;
  // The untouched task's line is written unchanged.
  EXPECT_NE(edited.find("\n" + secondLine + "\n"), std::string::npos);

  TCrontab last;
  last.Load();
  EXPECT_FALSE(last.Find("first")->Enabled);
  EXPECT_TRUE(last.Remove("first"));
  EXPECT_TRUE(last.Remove("second"));
  // Remove returns false once no task has that name.
  EXPECT_FALSE(last.Remove("second"));
  last.Save();
  // Removing every task leaves exactly the original text.
  EXPECT_EQ(ReadFileToString(Path("crontab")), foreign);
}

TEST_F(CrontabTest, NoTableYetIsEmptyAndFailuresCarryTheCommandsMessage) {
  UseFileCrontab();
  TCrontab table;
  EXPECT_NO_THROW(table.Load());
  EXPECT_TRUE(table.Tasks().empty());

  // The script now fails with this message, which Load must pass on word for word.
  UseFileCrontab("You (alice) are not allowed to use this program (crontab)");
  TCrontab denied;
  try {
    denied.Load();
    FAIL() << "no failure";
  } catch (const EError& e) {
    EXPECT_STREQ(e.what(), "You (alice) are not allowed to use this program (crontab)");
  }
  EXPECT_THROW(denied.Save(), EError);

  try {
    // A crontab command that does not exist fails with the system's own message.
    TCrontab(Path("no-such-crontab")).Load();
    FAIL() << "no failure";
  } catch (const EError& e) {
    EXPECT_NE(std::string(e.what()).find("No such file or directory"), std::string::npos) << e.what();
  }
}

// "Run" starts the line's command detached; the stamp it writes gives the last run and the status.
TEST_F(CrontabTest, RunWritesTheStampForLastRunAndStatus) {
  TCronTask task = Task("stamp me", Trigger(K::Daily, 2026, 12, 13, 8, 0));
  task.Application = "/bin/sh";
  task.Parameters = "-c 'exit 3'";
  const std::time_t now = std::time(nullptr);
  // Before any stamp exists the status is "Has not run".
  EXPECT_EQ(TaskStatusText(task, ReadTaskRunInfo(task), now), "Has not run");
  TProcess::StartDetached(task.RunCommand());
  TTaskRunInfo info;
  // StartDetached returns at once, so the stamp is polled every 10 ms, about 5 seconds at most,
  // until it shows a finished run.
  for (int i = 0; i < 500 && (!info.LastRun || info.Running); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    info = ReadTaskRunInfo(task);
  }
  ASSERT_TRUE(info.LastRun);
  EXPECT_FALSE(info.Running);
  EXPECT_EQ(info.ExitCode, 3);
  // One second of slack allows for the stamp's rounding.
  EXPECT_GE(*info.LastRun, now - 1);
  // A failed run is no "Ready": the list names its time and status.
  EXPECT_EQ(TaskStatusText(task, info, now), "Last run " + TaskTimeText(*info.LastRun) + ": failed (exit 3)");
  task.Enabled = false;
  // A disabled task shows as Disabled even with a failed run recorded.
  EXPECT_EQ(TaskStatusText(task, info, now), "Disabled");
  TCronTask once = Task("once", Trigger(K::Once, 2020, 1, 1, 0, 0));
  // A single run dated in the past shows "No more runs" without any stamp.
  EXPECT_EQ(TaskStatusText(once, TTaskRunInfo(), now), "No more runs");
  struct Case {
    int exit;
    std::string status;
  } cases[] = {{0, "Ready"}, {1, "Last run 2026-12-13 03:46: failed (exit 1)"},
               {2, "Last run 2026-12-13 03:46: partly done (exit 2)"}};
  TCronTask daily = Task("daily", Trigger(K::Daily, 2026, 12, 1, 3, 46));
  for (const Case& c : cases) {
    TTaskRunInfo run;
    run.LastRun = Utc(2026, 12, 13, 3, 46);
    run.ExitCode = c.exit;
    EXPECT_EQ(TaskStatusText(daily, run, now), c.status);
  }
}

// The command part of the line, as cron hands it to the shell (\% becomes %), runs
// the program after its day check and writes the stamp.
TEST_F(CrontabTest, LineRunsAsCronRunsIt) {
  TCronTask task = Task("100% line", TCronTrigger::StartingAt(K::Daily, std::time(nullptr)));
  task.Trigger.DaysInterval = 2;  // starts today: the day check passes
  task.Application = "/bin/sh";
  task.Parameters = "-c 'exit 4'";
  // Path("") is the test folder with a trailing slash, used as the working directory.
  task.WorkingDirectory = Path("");
  const std::string line = task.CronLine();
  std::size_t at = 0;
  // Skips the five time fields: afterwards at points just past the fifth space, where the command
  // begins.
  for (int field = 0; field < 5; ++field) at = line.find(' ', at) + 1;
  std::string command;
  for (std::size_t i = at; i < line.size(); ++i)
    if (!(line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '%')) command += line[i];
  // The line's command is run by the shell directly; it must print nothing on stderr and still
  // write the stamp with exit code 4.
  const TProcessResult run = TProcess::Run({"/bin/sh", "-c", command});
  EXPECT_EQ(run.Err, "");
  const TTaskRunInfo info = ReadTaskRunInfo(task);
  ASSERT_TRUE(info.LastRun) << command;
  EXPECT_EQ(info.ExitCode, 4);
}

// Puts the user's crontab back as it was, however the test ends.
class TCrontabRestore {
 public:
  // A listing that exits 0 means a table existed, and its text is what gets put back.
  explicit TCrontabRestore(const TProcessResult& before) : FHadTable(before.ExitCode == 0), FText(before.Out) {}
  // Puts the saved text back through the real crontab command, or deletes the table when there was
  // none. Errors are reported as a test failure instead of leaving the destructor.
  ~TCrontabRestore() {
    try {
      if (FHadTable) {
        TCrontab restore("crontab");
        restore.SetText(FText);
        restore.Save();
      } else {
        TProcess::Run({"crontab", "-r"});
      }
    } catch (const std::exception& e) {
      ADD_FAILURE() << "the crontab could not be restored: " << e.what();
    }
  }
  // Copying is deleted so the restore can run only once.
  TCrontabRestore(const TCrontabRestore&) = delete;
  TCrontabRestore& operator=(const TCrontabRestore&) = delete;

 private:
  bool FHadTable;
  std::string FText;
};

// The real command changes the user's own table, so it runs only when asked
// for (FERROLUNE_TEST_REAL_CRONTAB=1); the table is restored in any case.
TEST_F(CrontabTest, RealCrontabRoundTrip) {
  // Runs only when the variable is exactly "1".
  const char* wanted = std::getenv("FERROLUNE_TEST_REAL_CRONTAB");
  if (!wanted || std::string(wanted) != "1")
    GTEST_SKIP() << "set FERROLUNE_TEST_REAL_CRONTAB=1 to use the real crontab";
  TProcessResult before;
  try {
    // Run throws EError when the crontab command cannot be started.
    before = TProcess::Run({"crontab", "-l"});
  } catch (const EError&) {
    GTEST_SKIP() << "no crontab command";
  }
  // Any failure other than having no table yet means the user may not use crontab.
  if (before.ExitCode != 0 && before.Err.find("no crontab for") == std::string::npos)
    GTEST_SKIP() << "crontab denied: " << before.Err;
  {
    // The restorer's scope ends before the final check, so the table is already back when it is
    // listed again.
    TCrontabRestore restore(before);
    TCrontab table("crontab");
    table.Load();
    TCronTask weekly = Task("ferrolune test task", Trigger(K::Weekly, 2026, 12, 13, 4, 10));
    // 64 sets bit 6, Saturday.
    weekly.Trigger.Weekdays = 64;
    table.Put(weekly);
    table.Save();
    TCrontab read("crontab");
    read.Load();
    ASSERT_TRUE(read.Find("ferrolune test task"));
    EXPECT_EQ(read.Find("ferrolune test task")->CronLine(), weekly.CronLine());
  }
  // When a table existed, its listing must match the one taken before the test.
  if (before.ExitCode == 0) {
    EXPECT_EQ(TProcess::Run({"crontab", "-l"}).Out, before.Out);
  }
}

// Every test here works on a table of its own: the crontab command is the test
// folder's script unless a test names another.
TEST_F(CrontabTest, TestsNeverReachTheRealCrontab) {
  // The test home points the crontab command at the test folder's script.
  EXPECT_EQ(TPeripherySettings::CrontabCommand(), Path("crontab.sh"));
  TCrontab table;
  table.Load();
  table.Put(Task("mine", Trigger(K::Daily, 2026, 12, 13, 8, 0)));
  table.Save();
  // The table written by the default TCrontab is the test folder's crontab file, and its tag
  // carries "name=mine;".
  EXPECT_NE(ReadFileToString(Path("crontab")).find("name=mine;"), std::string::npos);
}

}  // namespace
