/*
 * These tests drive the task scheduling windows (the new-task wizard, the task list form and the
 * properties dialog) against a crontab file in a throw-away home. A recording prompts object
 * answers every yes/no question and captures errors and file choices. Each test reads the result
 * back, either as raw text through Table or parsed through TCrontab. It checks widget state, with
 * widgets found by object name, and the cron lines the windows leave behind, including that
 * foreign lines stay in front. One test also runs the real program through the shell as cron
 * would, then checks the run status the task list shows.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimeEdit>
#include <fstream>

#include "app/BatchOptions.h"
#include "infra/FileUtil.h"
#include "periphery/Crontab.h"
#include "periphery/PeripheryTestHome.h"
#include "periphery/Process.h"
#include "ui/common/RecordingPrompts.h"
#include "ui/tasks/NewTaskWizard.h"
#include "ui/tasks/TaskListForm.h"
#include "ui/tasks/TaskListModel.h"
#include "ui/tasks/TaskPropsDlg.h"

namespace {

class TaskWindowsTest : public PeripheryTestHome {
 protected:
  // The tests rely on the windows reading and writing the crontab at Path("crontab"), which Table
  // reads directly. Answer defaults to yes, so replace and delete confirmations go ahead unless a
  // test sets answer_ to false first.
  void SetUp() override {
    PeripheryTestHome::SetUp();
    UseFileCrontab();
    questions_.Answer = true;
  }
  // Returns an empty string while no crontab file exists, so tests can compare before anything is
  // saved.
  std::string Table() const { return FileExists(Path("crontab")) ? ReadFileToString(Path("crontab")) : ""; }

  // A missing child is reported with its object name as a non-fatal failure, because gtest's
  // ASSERT macros cannot be used in a function that returns a value.
  template <typename T>
  static T* Find(QWidget* w, const char* name) {
    T* child = w->findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
  }

  // The references below must be declared after questions_ so they bind to its fields. Setting
  // answer_ decides what the next question returns, and asked_ and errors_ collect the question
  // and message texts.
  TRecordingPrompts questions_;
  std::vector<std::string>& asked_ = questions_.Questions;
  std::vector<std::string>& errors_ = questions_.Messages;
  bool& answer_ = questions_.Answer;
};

// A batch script scheduled weekly: every page in turn, the Next rules, and the line written on Finish.
TEST_F(TaskWindowsTest, WizardSchedulesABatchScriptWeekly) {
  // A foreign comment and job that the wizard must leave untouched at the start of the table.
  const std::string foreign = "# my jobs\n15 2 * * * /usr/bin/backup\n";
  WriteStringToFile(Path("crontab"), foreign);
  TNewTaskWizard wizard(nullptr, "/opt/jobs/orders.sh", questions_);
  auto* next = Find<QPushButton>(&wizard, "btnNext");
  // With an application passed in, the wizard opens on the custom-data page holding that path.
  EXPECT_EQ(wizard.Page(), TNewTaskWizard::pgCustomData);
  EXPECT_EQ(Find<QLineEdit>(&wizard, "edtApplication")->text(), "/opt/jobs/orders.sh");
  Find<QLineEdit>(&wizard, "edtParameters")->setText("--quick");
  ASSERT_TRUE(wizard.Next());

  EXPECT_EQ(wizard.Page(), TNewTaskWizard::pgTaskName);
  EXPECT_FALSE(next->isEnabled()) << "no name yet";
  // Row 2 is the weekly kind: the next page demands a weekday. The other tests use row 1 for daily
  // and row 4 for start-up.
  EXPECT_EQ(Find<QListWidget>(&wizard, "lstTriggerKind")->count(), 5);
  Find<QLineEdit>(&wizard, "edtTaskName")->setText("Orders");
  Find<QListWidget>(&wizard, "lstTriggerKind")->setCurrentRow(2);
  ASSERT_TRUE(wizard.Next());

  EXPECT_EQ(wizard.Page(), TNewTaskWizard::pgTriggerDetails);
  // Calling Next while the button is disabled still validates. It returns false and puts the
  // reason into lblTriggerProblem.
  EXPECT_FALSE(next->isEnabled()) << "weekly without a weekday";
  EXPECT_FALSE(wizard.Next());
  EXPECT_EQ(Find<QLabel>(&wizard, "lblTriggerProblem")->text(), "Choose at least one weekday.");
  Find<QTimeEdit>(&wizard, "dtpStartTime")->setTime(QTime(6, 45));
  Find<QCheckBox>(&wizard, "chkMon")->setChecked(true);
  Find<QCheckBox>(&wizard, "chkThu")->setChecked(true);
  EXPECT_TRUE(next->isEnabled());
  ASSERT_TRUE(wizard.Next());

  EXPECT_EQ(wizard.Page(), TNewTaskWizard::pgAccountInfo);
  EXPECT_TRUE(Find<QWidget>(&wizard, "pgAccountInfo")->findChildren<QLineEdit*>().isEmpty()) << "no password edit";
  ASSERT_TRUE(wizard.Next());
  EXPECT_EQ(wizard.Page(), TNewTaskWizard::pgFinish);
  // On the last page the Next button turns into Finish. Only the first 30 characters of the
  // schedule text are compared.
  EXPECT_EQ(next->text(), "&Finish");
  EXPECT_EQ(Find<QLabel>(&wizard, "lblSchedule")->text().left(30), "At 06:45 every Mon, Thu of eve");
  EXPECT_EQ(Table(), foreign) << "nothing written before Finish";
  ASSERT_TRUE(wizard.Next());
  EXPECT_EQ(wizard.result(), QDialog::Accepted);

  const std::string table = Table();
  // rfind(x, 0) == 0 is a starts-with test. The foreign text must come first, unchanged. It must
  // be followed by "45 6 * * 1,4 ": minute 45, hour 6, any day and month, and cron weekdays 1 and
  // 4 for the Monday and Thursday boxes.
  ASSERT_EQ(table.rfind(foreign, 0), 0u);
  EXPECT_EQ(table.substr(foreign.size()).rfind("45 6 * * 1,4 ", 0), 0u) << table;
  TCrontab crontab;
  crontab.Load();
  const TCronTask task = *crontab.Find("Orders");
  EXPECT_EQ(task.Parameters, "--quick") << "a batch script gets its parameters as typed";
  EXPECT_EQ(task.Application, "/opt/jobs/orders.sh");
  EXPECT_TRUE(errors_.empty());
}

TEST_F(TaskWindowsTest, OwnProgramKeepsItsParametersAndAnExistingNameAsksFirst) {
  TCrontab table;
  TCronTask old;
  old.Name = "Nightly";
  old.Application = "/bin/true";
  old.Trigger = TCronTrigger::StartingAt(TTriggerKind::Daily, std::time(nullptr));
  table.Put(old);
  table.Save();

  // An empty application makes the wizard default to this program's own executable path.
  TNewTaskWizard wizard(nullptr, "", questions_);
  EXPECT_EQ(Find<QLineEdit>(&wizard, "edtApplication")->text().toStdString(), TBatchOptions::ExecutablePath());
  Find<QLineEdit>(&wizard, "edtParameters")->setText("session=a.jif");
  wizard.Next();
  Find<QLineEdit>(&wizard, "edtTaskName")->setText("Nightly");
  Find<QListWidget>(&wizard, "lstTriggerKind")->setCurrentRow(4);  // at start-up
  // Answering no to the replace question keeps the wizard on the task-name page. The question is
  // asked exactly once.
  answer_ = false;
  EXPECT_FALSE(wizard.Next());
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_EQ(asked_[0], "A task with the name Nightly already exists.  Do you want to replace it?");
  EXPECT_EQ(wizard.Page(), TNewTaskWizard::pgTaskName);
  answer_ = true;
  ASSERT_TRUE(wizard.Next());
  EXPECT_EQ(wizard.Page(), TNewTaskWizard::pgAccountInfo) << "start-up has no trigger details";
  // The name is no argument: the program takes only name=value options.
  EXPECT_EQ(wizard.Task().Parameters, "session=a.jif");
  // Back from account info skips trigger details for a start-up task. The two Nexts then reach
  // Finish again, and the third Next performs it.
  wizard.Back();
  EXPECT_EQ(wizard.Page(), TNewTaskWizard::pgTaskName);
  wizard.Next();
  wizard.Next();
  ASSERT_TRUE(wizard.Next());
  TCrontab after;
  after.Load();
  // A single task afterwards shows that the existing Nightly was replaced, not duplicated.
  ASSERT_EQ(after.Tasks().size(), 1u);
  EXPECT_EQ(after.Tasks()[0].CronLine().rfind("@reboot ", 0), 0u);
}

// The Application browse asks through the prompts, starting at the program
// shown, and takes the chosen one with its folder as working folder.
TEST_F(TaskWindowsTest, ApplicationBrowseAsksThroughThePrompts) {
  TNewTaskWizard wizard(nullptr, "/opt/jobs/orders.sh", questions_);
  auto* application = Find<QLineEdit>(&wizard, "edtApplication");
  auto* workDir = Find<QLineEdit>(&wizard, "edtWorkDir");
  const QString dirBefore = workDir->text();
  questions_.FileName = "";
  Find<QPushButton>(&wizard, "btnBrowse")->click();
  EXPECT_EQ(application->text(), "/opt/jobs/orders.sh") << "cancelled";
  EXPECT_EQ(workDir->text(), dirBefore);
  questions_.FileName = "/opt/tools/load.sh";
  Find<QPushButton>(&wizard, "btnBrowse")->click();
  EXPECT_EQ(application->text(), "/opt/tools/load.sh");
  EXPECT_EQ(workDir->text(), "/opt/tools");
  ASSERT_EQ(questions_.FileChoices.size(), 2u);
  EXPECT_EQ(questions_.FileChoices[0].Title, "Application");
  EXPECT_EQ(questions_.FileChoices[0].Start, "/opt/jobs/orders.sh");
  EXPECT_FALSE(questions_.FileChoices[0].Save);
}

// What cron runs of a line: the command after the five time fields, with
// "\%" turned back into "%".
std::string CronCommand(const std::string& line) {
  // Each pass moves just past the next space, so after five passes 'at' points at the command.
  // Example: "0 1 * * * echo a\%b" yields "echo a%b", because a backslash is dropped only when a
  // '%' follows it.
  std::size_t at = 0;
  for (int field = 0; field < 5; ++field) at = line.find(' ', at) + 1;
  std::string command;
  for (std::size_t i = at; i < line.size(); ++i)
    if (!(line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '%')) command += line[i];
  return command;
}

// Opens the database afresh and returns the first column of the first result row, or -1 when no
// row comes back.
int64_t CountRows(const std::string& db, const char* sql) {
  sqlite3* h = nullptr;
  sqlite3_open(db.c_str(), &h);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
  const int64_t n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
  sqlite3_finalize(st);
  sqlite3_close(h);
  return n;
}

// A task made in the wizard for the real program: its line, run as cron runs
// it, imports the session, and the list shows how the last run ended.
TEST_F(TaskWindowsTest, ScheduledImportRunsAndTheListShowsItsLastRun) {
  // An empty table t is the import's destination, so a count of 25 afterwards can only come from
  // the run.
  const std::string db = Path("shop.db");
  sqlite3* h = nullptr;
  sqlite3_open(db.c_str(), &h);
  sqlite3_exec(h, "CREATE TABLE t(id INTEGER, name TEXT)", nullptr, nullptr, nullptr);
  sqlite3_close(h);
  {
    // Twenty-five JSON objects, one per line, numbered 1 to 25.
    std::ofstream json(Path("in.json"), std::ios::binary);
    for (int i = 1; i <= 25; ++i) json << "{\"id\":" << i << ",\"name\":\"n" << i << "\"}\n";
    // The session name contains a space, which is why every path in the parameters is
    // shell-quoted.
    std::ofstream session(Path("people nightly.jif"), std::ios::binary);
    session << "[Load]\r\nConvertType=JsonToTable\r\nSourceType=Json\r\nDestType=Table\r\nSourceStoreType=File\r\n"
               "SourceFile="
            << Path("in.json")
            << "\r\nDataItem=[]\r\nSublevel=1\r\nArrayDataMode=Use First Item\r\nDestTable=t\r\nLoadType=0\r\n"
               "DestFields=id*INTEGER**|name*TEXT**\r\nErrorsToAllow=0\r\n";
  }
  const std::string parameters = "session=" + TBatchOptions::ShellQuote(Path("people nightly.jif")) +
                                 " logfile=" + TBatchOptions::ShellQuote(Path("run.log")) +
                                 " sqlite_database=" + TBatchOptions::ShellQuote(db);

  // Each Next below moves one page: task name, daily trigger details, account info, the finish
  // page, and finally Finish itself.
  TNewTaskWizard wizard(nullptr, FERROLUNE_EXE, questions_);
  Find<QLineEdit>(&wizard, "edtParameters")->setText(QString::fromStdString(parameters));
  ASSERT_TRUE(wizard.Next());
  Find<QLineEdit>(&wizard, "edtTaskName")->setText("people nightly");
  Find<QListWidget>(&wizard, "lstTriggerKind")->setCurrentRow(1);  // daily
  ASSERT_TRUE(wizard.Next());
  ASSERT_TRUE(wizard.Next());
  ASSERT_TRUE(wizard.Next());
  ASSERT_TRUE(wizard.Next());
  // The streamed errors_[0] is evaluated only when the assertion fails, so it is never read from
  // an empty vector.
  ASSERT_TRUE(errors_.empty()) << errors_[0];

  TCrontab table;
  table.Load();
  ASSERT_TRUE(table.Find("people nightly"));
  const TCronTask task = *table.Find("people nightly");
  const std::string command = CronCommand(task.CronLine());
  // Running the extracted command through /bin/sh -c reproduces how cron would execute the line,
  // quoting included.
  TProcessResult run = TProcess::Run({"/bin/sh", "-c", command});
  EXPECT_EQ(run.Err, "") << command;
  // On failure the program's log file is printed to show why.
  EXPECT_EQ(CountRows(db, "SELECT count(*) FROM t"), 25) << ReadFileToString(Path("run.log"));

  TTaskListForm form(nullptr, questions_);
  TTaskListModel* model = form.Model();
  ASSERT_EQ(model->rowCount(), 1);
  // Column 3 is the last run time and column 4 the status. After a successful run they show a time
  // and "Ready".
  EXPECT_NE(model->index(0, 3).data().toString(), "Never");
  EXPECT_EQ(model->index(0, 4).data().toString(), "Ready");

  // A run that fails says so, with its time and exit status.
  std::filesystem::remove(Path("in.json"));
  // With the input file removed the same command fails. ReadTaskRunInfo then reports exit code 1
  // from the task's stamp.
  run = TProcess::Run({"/bin/sh", "-c", command});
  const TTaskRunInfo info = ReadTaskRunInfo(task);
  ASSERT_TRUE(info.LastRun);
  EXPECT_EQ(info.ExitCode, 1);
  // Refresh is needed before the model shows the new run; without it the row keeps the earlier
  // status.
  form.Refresh();
  EXPECT_EQ(model->index(0, 4).data().toString().toStdString(),
            "Last run " + TaskTimeText(*info.LastRun) + ": failed (exit 1)");
  EXPECT_EQ(model->index(0, 3).data().toString(), TTaskListModel::RunTimeText(info.LastRun));

  // Deleting the task takes its stamp with it.
  ASSERT_TRUE(FileExists(task.StampFile()));
  // DeleteSelected acts on the selected rows and asks first; answer_ is still yes here.
  form.List()->selectionModel()->select(model->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  form.DeleteSelected();
  EXPECT_EQ(model->rowCount(), 0);
  EXPECT_FALSE(FileExists(task.StampFile()));
  EXPECT_TRUE(errors_.empty());
}

// Two tasks and a foreign line: the rows, the enabling rules, Delete and Properties.
TEST_F(TaskWindowsTest, TaskListShowsRunsAndDeletesOwnTasks) {
  const std::string foreign = "MAILTO=me\n";
  WriteStringToFile(Path("crontab"), foreign);
  TCrontab table;
  table.Load();
  TCronTask daily;
  daily.Name = "Daily import";
  daily.Application = "/opt/jobs/orders.sh";
  daily.Creator = "alice";
  daily.Trigger = TCronTrigger::StartingAt(TTriggerKind::Daily, std::time(nullptr));
  table.Put(daily);
  TCronTask once = daily;
  once.Name = "Old one";
  // A one-time trigger three days (3 * 86400 seconds) in the past has no next run, which gives the
  // "No more runs" status.
  once.Trigger = TCronTrigger::StartingAt(TTriggerKind::Once, std::time(nullptr) - 3 * 86400);
  table.Put(once);
  table.Save();

  TTaskListForm form(nullptr, questions_);
  TTaskListModel* model = form.Model();
  // The MAILTO line is not a task, so only the two saved tasks become rows.
  ASSERT_EQ(model->rowCount(), 2);
  EXPECT_EQ(model->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "Next Run Time");
  EXPECT_EQ(model->index(0, 0).data().toString(), "Daily import");
  EXPECT_EQ(model->index(0, 2).data().toString(),
            TTaskListModel::RunTimeText(daily.Trigger.NextRun(std::time(nullptr))));
  EXPECT_NE(model->index(0, 2).data().toString(), "Never");
  EXPECT_EQ(model->index(0, 3).data().toString(), "Never");
  EXPECT_EQ(model->index(0, 4).data().toString(), "Has not run");
  EXPECT_EQ(model->index(1, 4).data().toString(), "No more runs");
  EXPECT_EQ(model->index(1, 5).data().toString(), "alice");

  // With nothing selected, Run and Properties are off. One selected row turns both on. Properties
  // needs exactly one row, so a second row turns it off again.
  EXPECT_FALSE(form.RunAction()->isEnabled());
  EXPECT_FALSE(form.PropertiesAction()->isEnabled());
  QItemSelectionModel* selection = form.List()->selectionModel();
  selection->select(model->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  EXPECT_TRUE(form.RunAction()->isEnabled());
  EXPECT_TRUE(form.PropertiesAction()->isEnabled());
  selection->select(model->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  EXPECT_TRUE(form.DeleteAction()->isEnabled());
  EXPECT_FALSE(form.PropertiesAction()->isEnabled()) << "two rows";

  // A declined confirmation deletes nothing.
  answer_ = false;
  form.DeleteSelected();
  EXPECT_EQ(model->rowCount(), 2);
  // Only "Old one" stays selected, so the confirmed delete removes just that row. asked_ then
  // holds one question per DeleteSelected call.
  selection->select(model->index(0, 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
  answer_ = true;
  form.DeleteSelected();
  ASSERT_EQ(asked_.size(), 2u);
  EXPECT_EQ(asked_[1], "Are you sure you want to delete the selected task(s)?");
  ASSERT_EQ(model->rowCount(), 1);
  EXPECT_EQ(model->index(0, 0).data().toString(), "Daily import");
  EXPECT_EQ(Table().rfind(foreign, 0), 0u);
}

TEST_F(TaskWindowsTest, PropertiesRewriteOnlyTheirTask) {
  WriteStringToFile(Path("crontab"), "0 1 * * * /usr/bin/foreign\n");
  TCrontab table;
  table.Load();
  TCronTask task;
  task.Name = "Weekly";
  task.Application = "/opt/jobs/orders.sh";
  task.Trigger = TCronTrigger::StartingAt(TTriggerKind::Weekly, std::time(nullptr));
  // The test depends on 2 selecting only Monday: once chkMon is cleared, Save must find no
  // weekday.
  task.Trigger.Weekdays = 2;
  table.Put(task);
  table.Save();

  TPropsDlg dialog(nullptr, task, questions_);
  EXPECT_EQ(Find<QLabel>(&dialog, "lblLastRun")->text(), "Never");
  Find<QCheckBox>(&dialog, "chkMon")->setChecked(false);
  // The refusal is reported through the prompts as one error message.
  EXPECT_FALSE(dialog.Save()) << "weekly without a weekday";
  ASSERT_EQ(errors_.size(), 1u);
  Find<QCheckBox>(&dialog, "chkSat")->setChecked(true);
  Find<QTimeEdit>(&dialog, "dtpStartTime")->setTime(QTime(23, 5));
  Find<QCheckBox>(&dialog, "chkDisabled")->setChecked(true);
  ASSERT_TRUE(dialog.Save());
  const std::string text = Table();
  // The disabled task is written as a commented-out line "#5 23 * * 6": minute 5, hour 23, cron
  // weekday 6 for Saturday. The foreign line before it stays unchanged.
  EXPECT_EQ(text.rfind("0 1 * * * /usr/bin/foreign\n#5 23 * * 6 ", 0), 0u) << text;
}

TEST_F(TaskWindowsTest, OneTimeTaskInThePastIsRefused) {
  TNewTaskWizard wizard(nullptr, "/opt/jobs/orders.sh", questions_);
  // No trigger row is chosen here, so the kind preselected in the list applies. Its details page
  // has a start date.
  wizard.Next();
  Find<QLineEdit>(&wizard, "edtTaskName")->setText("Once");
  ASSERT_TRUE(wizard.Next());
  ASSERT_EQ(wizard.Page(), TNewTaskWizard::pgTriggerDetails);
  // Date and time come from the same QDateTime, so the instant is one hour ago even across
  // midnight.
  const QDateTime past = QDateTime::currentDateTime().addSecs(-3600);
  Find<QDateEdit>(&wizard, "dtpStartDate")->setDate(past.date());
  Find<QTimeEdit>(&wizard, "dtpStartTime")->setTime(past.time());
  EXPECT_FALSE(wizard.Next());
  ASSERT_EQ(errors_.size(), 1u);
  // Three hours ahead is accepted, and Next moves on.
  const QDateTime later = QDateTime::currentDateTime().addSecs(3 * 3600);
  Find<QDateEdit>(&wizard, "dtpStartDate")->setDate(later.date());
  Find<QTimeEdit>(&wizard, "dtpStartTime")->setTime(later.time());
  EXPECT_TRUE(wizard.Next());
}

}  // namespace
