/*
 * A five-page dialog that builds one crontab task and saves it. The pages are stacked in the order
 * of TPage, so the stack index is the page; Next checks a page and moves on, Back retraces, and a
 * boot task skips the trigger page both ways. UpdateButtons runs after each page change and each
 * edit to enable Next. LeaveTaskName copies the form into FTask and loads the trigger panel;
 * leaving the trigger page takes the panel's trigger back, and Finish writes FTask into the
 * crontab.
 */
#include "ui/tasks/NewTaskWizard.h"

#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <cstdlib>
#include <ctime>

#include "app/BatchOptions.h"
#include "infra/Exception.h"
#include "periphery/Crontab.h"
#include "ui/common/Prompts.h"
#include "ui/tasks/TriggerPanel.h"

namespace {

// Indexed by the list's row, so its order must match KindLabels: row 3, "Monthly", maps to
// MonthlyDate.
const TTriggerKind kListKinds[] = {TTriggerKind::Once, TTriggerKind::Daily, TTriggerKind::Weekly,
                                   TTriggerKind::MonthlyDate, TTriggerKind::Boot};

QLabel* WrappedLabel(const QString& text) {
  auto* label = new QLabel(text);
  label->setWordWrap(true);
  return label;
}

QLineEdit* NewEdit(const char* name) {
  auto* edit = new QLineEdit;
  edit->setObjectName(name);
  return edit;
}

}  // namespace

// Takes the account name first, then USER when the account has no entry, and an empty text when
// neither exists.
std::string CurrentUserName() {
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name) return pw->pw_name;
  const char* user = std::getenv("USER");
  return user ? user : "";
}

QStringList TNewTaskWizard::KindLabels() {
  return {"One time only", "Daily", "Weekly", "Monthly", "Wen my computer starts"};
}

TNewTaskWizard::TNewTaskWizard(QWidget* parent, const std::string& application, TPrompts& prompts)
    : QDialog(parent), FPrompts(prompts) {
  setObjectName("NewTaskWizard");
  setWindowTitle("Scheduled task wizard");
  resize(438, 279);
  // An empty application means this program's own executable.
  FTask.Application = application.empty() ? TBatchOptions::ExecutablePath() : application;
  FTask.Creator = CurrentUserName();
  // Replaced from the chosen kind when the name page is left; until then FTask has a trigger
  // starting now.
  FTask.Trigger = TCronTrigger::StartingAt(TTriggerKind::Once, std::time(nullptr));

  auto* layout = new QVBoxLayout(this);
  // Added in TPage order, because Page() casts the stack index straight to TPage.
  FPages = new QStackedWidget;
  FPages->addWidget(BuildCustomData());
  FPages->addWidget(BuildTaskName());
  FTrigger = new TTriggerPanel;
  FTrigger->setObjectName("pgTriggerDetails");
  FPages->addWidget(FTrigger);
  FPages->addWidget(BuildAccountInfo());
  FPages->addWidget(BuildFinish());
  layout->addWidget(FPages, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  FBack = new QPushButton("< &Back");
  FBack->setObjectName("btnBack");
  FNext = new QPushButton("&Next >");
  FNext->setObjectName("btnNext");
  FNext->setDefault(true);
  auto* cancel = new QPushButton("Cancel");
  cancel->setObjectName("btnCancel");
  buttons->addWidget(FBack);
  buttons->addWidget(FNext);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);

  connect(FBack, &QPushButton::clicked, this, &TNewTaskWizard::Back);
  // Next's bool result is dropped here; the click needs only the page change.
  connect(FNext, &QPushButton::clicked, this, [this] { Next(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // These connections use FApplication, FName and FKinds, so the Build calls above must run first.
  connect(FApplication, &QLineEdit::textChanged, this, &TNewTaskWizard::UpdateButtons);
  connect(FName, &QLineEdit::textChanged, this, &TNewTaskWizard::UpdateButtons);
  connect(FKinds, &QListWidget::currentRowChanged, this, &TNewTaskWizard::UpdateButtons);
  connect(FTrigger, &TTriggerPanel::Changed, this, &TNewTaskWizard::UpdateButtons);
  // ShowPage rather than setCurrentIndex, so the buttons get their first state.
  ShowPage(pgCustomData);
}

QWidget* TNewTaskWizard::BuildCustomData() {
  auto* page = new QWidget;
  page->setObjectName("pgCustomData");
  auto* grid = new QGridLayout(page);
  FApplication = NewEdit("edtApplication");
  FApplication->setText(QString::fromStdString(FTask.Application));
  auto* browse = new QPushButton("&Browse...");
  browse->setObjectName("btnBrowse");
  connect(browse, &QPushButton::clicked, this, &TNewTaskWizard::Browse);
  FParameters = NewEdit("edtParameters");
  FWorkDir = NewEdit("edtWorkDir");
  FCreator = NewEdit("edtCreator");
  FCreator->setText(QString::fromStdString(FTask.Creator));
  // The prompt is real text; LeaveTaskName recognises it and stores an empty comment instead.
  FComments = new QPlainTextEdit("Type your comments here...");
  FComments->setObjectName("memComments");
  FComments->setMaximumHeight(60);
  const char* labels[] = {"&Application:", "&Parameters:", "&Work Dir:", "&Creator:", "C&omments:"};
  QWidget* fields[] = {FApplication, FParameters, FWorkDir, FCreator, FComments};
  // 5 is the length of both arrays above.
  for (int i = 0; i < 5; ++i) {
    auto* label = new QLabel(labels[i]);
    label->setBuddy(fields[i]);
    grid->addWidget(label, i, 0, Qt::AlignTop);
    // Application spans one column, leaving column 2 for Browse; the other fields span two.
    grid->addWidget(fields[i], i, 1, 1, i == 0 ? 1 : 2);
  }
  grid->addWidget(browse, 0, 2);
  return page;
}

QWidget* TNewTaskWizard::BuildTaskName() {
  auto* page = new QWidget;
  page->setObjectName("pgTaskName");
  auto* layout = new QVBoxLayout(page);
  auto* prompt = WrappedLabel("&Type a name for this task.  The task name can be the same name as the program name.");
  FName = NewEdit("edtTaskName");
  prompt->setBuddy(FName);
  layout->addWidget(prompt);
  layout->addWidget(FName);
  layout->addWidget(new QLabel("Perform this task:"));
  FKinds = new QListWidget;
  FKinds->setObjectName("lstTriggerKind");
  FKinds->addItems(KindLabels());
  // With row 0 chosen, the list half of the name page's test holds from the start.
  FKinds->setCurrentRow(0);
  layout->addWidget(FKinds, 1);
  auto* note = WrappedLabel(
      "Tasks run from your crontab, so starting when you log on, when the computer is idle, on a user "
      "session change or on workstation lock is not offered.");
  note->setObjectName("lblKindsNote");
  layout->addWidget(note);
  return page;
}

QWidget* TNewTaskWizard::BuildAccountInfo() {
  auto* page = new QWidget;
  page->setObjectName("pgAccountInfo");
  auto* layout = new QVBoxLayout(page);
  auto* note = WrappedLabel(
      QString("The task runs from your own crontab as the user %1, whether or not that user is logged on. No user "
              "name or password is asked for, and no password is stored for the task.")
          .arg(QString::fromStdString(CurrentUserName())));
  note->setObjectName("lblAccountNote");
  layout->addWidget(note);
  layout->addStretch();
  return page;
}

QWidget* TNewTaskWizard::BuildFinish() {
  auto* page = new QWidget;
  page->setObjectName("pgFinish");
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel("You have successfully scheduled the following task:"));
  FFinishName = new QLabel;
  FFinishName->setObjectName("lblTaskName");
  FFinishName->setStyleSheet("font-weight: bold");
  layout->addWidget(FFinishName);
  layout->addWidget(new QLabel("cron will perform this task:"));
  FFinishSchedule = WrappedLabel("");
  FFinishSchedule->setObjectName("lblSchedule");
  FFinishSchedule->setStyleSheet("font-weight: bold");
  layout->addWidget(FFinishSchedule);
  layout->addStretch();
  layout->addWidget(new QLabel("Click Finish to add this task to your schedule."));
  return page;
}

TNewTaskWizard::TPage TNewTaskWizard::Page() const { return static_cast<TPage>(FPages->currentIndex()); }

void TNewTaskWizard::ShowPage(TPage page) {
  FPages->setCurrentIndex(page);
  // The finish texts are filled on each arrival, from FTask as the earlier pages left it.
  if (page == pgFinish) {
    FFinishName->setText(QString::fromStdString(FTask.Name));
    FFinishSchedule->setText(QString::fromStdString(FTask.Trigger.ScheduleText()));
  }
  UpdateButtons();
}

void TNewTaskWizard::UpdateButtons() {
  const TPage page = Page();
  FBack->setEnabled(page != pgCustomData);
  FNext->setText(page == pgFinish ? "&Finish" : "&Next >");
  bool enabled = true;
  switch (page) {
    case pgCustomData:
      enabled = !FApplication->text().trimmed().isEmpty();
      break;
    case pgTaskName:
      enabled = FKinds->currentRow() >= 0 && !FName->text().trimmed().isEmpty();
      break;
    case pgTriggerDetails:
      enabled = FTrigger->Problem().isEmpty();
      break;
    // The account and finish pages have no test here; Next checks them when clicked.
    default:
      break;
  }
  FNext->setEnabled(enabled);
}

// A cancelled choice returns an empty name and changes nothing; a chosen file also overwrites the
// work directory with the file's folder.
void TNewTaskWizard::Browse() {
  const QString file = QString::fromStdString(
      FPrompts.ChooseFile(this, {"Application", "Executable Files (*.sh *.bat);;Scripts (*.sh);;All Files (*)", "",
                                 FApplication->text().toStdString(), false}));
  if (file.isEmpty()) return;
  FApplication->setText(QDir::toNativeSeparators(file));
  FWorkDir->setText(QFileInfo(file).absolutePath());
}

bool TNewTaskWizard::LeaveTaskName() {
  // The trimmed name is both looked up and stored: " backup " finds and becomes "backup".
  const std::string name = FName->text().trimmed().toStdString();
  try {
    TCrontab table;
    table.Load();
    // Refusing the replace keeps the user on the name page.
    if (table.Find(name) &&
        !FPrompts.Ask(this, TPrompts::TQuestion::WarnYesNo,
                      "A task with the name " + name + " already exists.  Do you want to replace it?"))
      return false;
  } catch (const EError& e) {
    // A crontab that cannot be loaded is reported and keeps the user on this page.
    FPrompts.Error(this, e.what(), "Error");
    return false;
  }
  FTask.Name = name;
  FTask.Application = FApplication->text().trimmed().toStdString();
  // The name lives in the line's tag only: an extra argument would make this
  // program's command line refuse the whole run.
  FTask.Parameters = FParameters->text().toStdString();
  FTask.WorkingDirectory = FWorkDir->text().trimmed().toStdString();
  FTask.Creator = FCreator->text().trimmed().toStdString();
  const QString comment = FComments->toPlainText();
  // simplified folds newlines and runs of spaces into single spaces, so a comment of several lines
  // becomes one line.
  FTask.Comment = comment == "Type your comments here..." ? "" : comment.simplified().toStdString();
  // From the next minute: a start at the current one has already passed.
  FTask.Trigger = TCronTrigger::StartingAt(kListKinds[FKinds->currentRow()], std::time(nullptr) + 60);
  // A weekly task starts with no weekday chosen.
  if (FTask.Trigger.Kind == TTriggerKind::Weekly) FTask.Trigger.Weekdays = 0;
  // A mask with only the start day's bit: BeginDay 15 gives 1 << 14.
  if (FTask.Trigger.Kind == TTriggerKind::MonthlyDate) FTask.Trigger.Days = 1 << (FTask.Trigger.BeginDay - 1);
  // The panel shows these values; its Trigger() replaces FTask.Trigger when its page is left.
  FTrigger->Load(FTask.Trigger);
  return true;
}

bool TNewTaskWizard::SaveTask() {
  try {
    // Loading before Put keeps the crontab's other lines; TaskStampFolder runs only after Save
    // succeeded.
    TCrontab table;
    table.Load();
    table.Put(FTask);
    table.Save();
    TaskStampFolder();
    return true;
  } catch (const EError& e) {
    FPrompts.Error(this, e.what(), "Error");
    return false;
  }
}

bool TNewTaskWizard::Next() {
  // Gives calls that do not come from the button the same rule as the disabled button.
  if (!FNext->isEnabled()) return false;
  switch (Page()) {
    case pgCustomData:
      ShowPage(pgTaskName);
      return true;
    case pgTaskName:
      if (!LeaveTaskName()) return false;
      // A boot task goes straight from the name page to the account page.
      ShowPage(FTask.Trigger.Kind == TTriggerKind::Boot ? pgAccountInfo : pgTriggerDetails);
      return true;
    case pgTriggerDetails:
      FTask.Trigger = FTrigger->Trigger();
      // Only a one-time task is checked: a false NextRun from now means its single start has
      // passed.
      if (FTask.Trigger.Kind == TTriggerKind::Once && !FTask.Trigger.NextRun(std::time(nullptr))) {
        FPrompts.Error(this, "The task would never run: its start time has passed.", "Error");
        return false;
      }
      ShowPage(pgAccountInfo);
      return true;
    case pgAccountInfo:
      // The task as a whole is checked only here, on leaving the account page.
      if (const std::string problem = FTask.Problem(); !problem.empty()) {
        FPrompts.Error(this, problem, "Error");
        return false;
      }
      ShowPage(pgFinish);
      return true;
    case pgFinish:
      // A failed save is reported and the dialog stays open on the finish page.
      if (!SaveTask()) return false;
      accept();
      return true;
  }
  return false;
}

void TNewTaskWizard::Back() {
  switch (Page()) {
    case pgTaskName:
      ShowPage(pgCustomData);
      break;
    case pgTriggerDetails:
      ShowPage(pgTaskName);
      break;
    case pgAccountInfo:
      // Mirrors Next, so a boot task skips the trigger page going back as well.
      ShowPage(FTask.Trigger.Kind == TTriggerKind::Boot ? pgTaskName : pgTriggerDetails);
      break;
    case pgFinish:
      ShowPage(pgAccountInfo);
      break;
    // The first page has nowhere to go back to.
    default:
      break;
  }
}
