// The scheduled tasks over a throw-away crontab, and the error report window.
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QTimeEdit>
#include <cstdlib>
#include <ctime>
#include <fstream>

#include "Shots.h"
#include "infra/Log.h"
#include "periphery/Crontab.h"
#include "sqlite/DBObjectFactory.h"
#include "ui/main/MainForm.h"
#include "ui/report/ExceptionReportDlg.h"
#include "ui/tasks/NewTaskWizard.h"
#include "ui/tasks/TaskListForm.h"

namespace {

// The task windows read a crontab; these read a throw-away one, never the user's.
class TScratchCrontab {
 public:
  // The folder name carries the process id. The old XDG_CONFIG_HOME is saved, including whether it
  // was set at all. A shell script prints the table file with -l, printing nothing if it is
  // missing, and otherwise copies its argument over it. config.ini points the Scheduler's Crontab
  // at that script, with CRLF line ends.
  TScratchCrontab() {
    FDir = std::filesystem::temp_directory_path() / ("ferrolune-shots-" + std::to_string(::getpid()));
    std::filesystem::create_directories(FDir / "config");
    const char* old = std::getenv("XDG_CONFIG_HOME");
    FOld = old ? old : "";
    FHadOld = old != nullptr;
    setenv("XDG_CONFIG_HOME", (FDir / "config").c_str(), 1);
    const std::string table = (FDir / "crontab").string();
    std::ofstream(FDir / "crontab.sh") << "#!/bin/sh\nif [ \"$1\" = -l ]; then cat '" << table
                                       << "' 2>/dev/null || true; else cp \"$1\" '" << table << "'; fi\n";
    // owner_all makes the script executable by its owner.
    std::filesystem::permissions(FDir / "crontab.sh", std::filesystem::perms::owner_all);
    std::filesystem::create_directories(FDir / "config/Ferrolune");
    std::ofstream(FDir / "config/Ferrolune/config.ini")
        << "[Scheduler]\r\nCrontab=" << (FDir / "crontab.sh").string() << "\r\n";
  }
  // Restores the variable, or unsets it if it was unset before. remove_all takes an error_code so
  // the destructor never throws.
  ~TScratchCrontab() {
    if (FHadOld)
      setenv("XDG_CONFIG_HOME", FOld.c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
    std::error_code ec;
    std::filesystem::remove_all(FDir, ec);
  }

 private:
  std::filesystem::path FDir;
  std::string FOld;
  // Tells an unset variable from an empty one, which FOld alone cannot.
  bool FHadOld = false;
};

// scratch is destroyed on return, after the form is constructed, so anything the form reads while
// being built comes from the scratch files.
std::unique_ptr<QWidget> TaskList() {
  TScratchCrontab scratch;
  TCrontab table;
  // Load before Put, so the saved table starts from whatever the script lists.
  table.Load();
  TCronTask orders;
  orders.Name = "Orders import";
  orders.Application = "/home/ada/jobs/orders.sh";
  orders.Creator = "ada";
  orders.Trigger = TCronTrigger::StartingAt(TTriggerKind::Weekly, std::time(nullptr));
  orders.Trigger.Hour = 6;
  orders.Trigger.Minute = 30;
  // Three weekday bits OR-ed together: 2 | 8 | 32 = 42.
  orders.Trigger.Weekdays = 2 | 8 | 32;
  table.Put(orders);
  // A copy of orders keeps its Creator and other fields; only the name, application and trigger
  // change.
  TCronTask folder = orders;
  folder.Name = "Folder of orders";
  folder.Application = "/home/ada/jobs/orders-folder.sh";
  folder.Trigger = TCronTrigger::StartingAt(TTriggerKind::Daily, std::time(nullptr));
  folder.Trigger.RepeatMinutes = 120;
  table.Put(folder);
  table.Save();
  // The stamp holds the current time minus 3600 seconds, followed by " 0".
  std::ofstream(folder.StampFile()) << std::time(nullptr) - 3600 << " 0\n";
  return std::make_unique<TTaskListForm>(nullptr, ShotPrompts());
}

// The wizard on one of its pages, filled in as a user would.
std::unique_ptr<QWidget> TaskWizard(int page) {
  // fill handles whichever page is current. It runs before each Next and once more afterwards, so
  // the pictured page is filled too. page 0 fills the first page without advancing, and page 3
  // advances three times.
  TScratchCrontab scratch;
  auto wizard = std::make_unique<TNewTaskWizard>(nullptr, "/home/ada/jobs/orders.sh", ShotPrompts());
  wizard->findChild<QLineEdit*>("edtWorkDir")->setText("/home/ada/jobs");
  auto fill = [&wizard] {
    if (wizard->Page() == TNewTaskWizard::pgTaskName) {
      wizard->findChild<QLineEdit*>("edtTaskName")->setText("Orders import");
      // Row 2 of the trigger kinds is picked, counting from 0.
      wizard->findChild<QListWidget*>("lstTriggerKind")->setCurrentRow(2);
    }
    if (wizard->Page() == TNewTaskWizard::pgTriggerDetails) {
      wizard->findChild<QTimeEdit*>("dtpStartTime")->setTime(QTime(6, 30));
      for (const char* day : {"chkMon", "chkWed", "chkFri"}) wizard->findChild<QCheckBox*>(day)->setChecked(true);
    }
  };
  for (int i = 0; i < page; ++i) {
    fill();
    wizard->Next();
  }
  fill();
  // The pictures' one user, whoever renders them.
  if (auto* note = wizard->findChild<QLabel*>("lblAccountNote"))
    note->setText(note->text().replace(QString::fromStdString(CurrentUserName()), "ada"));
  return wizard;
}

// The debug lines are logged first. The main window is made, logged on through the example logon
// form and grabbed to a JPEG at quality 70. It is then destroyed and the logon form cleared before
// the report dialog is built.
std::unique_ptr<QWidget> ErrorReport(TShotContext& context) {
  TScratchCrontab scratch;
  TLogger* log = TLog::GetLogger();
  log->Debug("Start ferrolune");
  log->Debug("Logon sqlite_database=\"/home/ada/orders.db\" sqlite_password=\"secret\"");
  log->Debug("JsonReader.LocateDataItemContainer: orders");
  // The main window, logged on, is the window whose picture the report takes.
  auto main = std::make_unique<TMainForm>(context.Db, ShotPrompts());
  context.Db->SetLogonForm(context.ExampleLogon);
  main->Logon();
  main->resize(640, 400);
  main->show();
  QApplication::processEvents();
  const std::string shot = (std::filesystem::temp_directory_path() / "ferrolune-shots-screenshot.jpg").string();
  // The desktop's picture where there is one; the window's own drawing offscreen.
  const bool taken = main->grab().save(QString::fromStdString(shot), "JPG", 70);
  main.reset();
  context.Db->SetLogonForm(nullptr);
  // Three rows of a run were rejected: the window says so before anything else.
  const std::string details =
      "[error]\tNOT NULL constraint failed: orders.total\n"
      "[error]\tUNIQUE constraint failed: orders.id\n"
      "[error]\tNOT NULL constraint failed: orders.total\n"
      "[error]\tPlease see the Bad File: /home/ada/Documents/Ferrolune/orders.bad.\n";
  return std::make_unique<TExceptionReportDlg>(nullptr, ShotPrompts(), "Convert Has Exception.", details,
                                               taken ? shot : "");
}

}  // namespace

// The lambda captures context by reference, so context must outlive every call. Indices 0 to 4
// give pictures 1 to 5.
std::vector<TShot> TaskShots(TShotContext& context) {
  return {
      {"task-list", TaskList},
      {"task-wizard-1-custom-data", [] { return TaskWizard(0); }},
      {"task-wizard-2-task-name", [] { return TaskWizard(1); }},
      {"task-wizard-3-trigger-details", [] { return TaskWizard(2); }},
      {"task-wizard-4-account-info", [] { return TaskWizard(3); }},
      {"task-wizard-5-finish", [] { return TaskWizard(4); }},
      {"error-report", [&context] { return ErrorReport(context); }},
  };
}
