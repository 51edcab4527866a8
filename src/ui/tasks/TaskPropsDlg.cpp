/*
 * Edits a copy of one TCronTask across four tabs and writes it back only when OK is pressed and
 * the write succeeds. Each tab is filled from FTask. Task() reads the widgets back over a copy of
 * FTask, so fields without a widget keep their values. Save loads the crontab again, puts the
 * edited task in and saves; on an EError the user sees the message and the dialog stays open. The
 * trigger details are handled by a TTriggerPanel, with a combo box that switches its kind.
 */
#include "ui/tasks/TaskPropsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>
#include <ctime>

#include "infra/Exception.h"
#include "periphery/Crontab.h"
#include "ui/common/Prompts.h"
#include "ui/tasks/NewTaskWizard.h"
#include "ui/tasks/TaskListModel.h"
#include "ui/tasks/TriggerPanel.h"

namespace {

// Entry i of the kind combo box stands for kKinds[i], because KindChosen reads this table by the
// combo index.
const TTriggerKind kKinds[] = {TTriggerKind::Once, TTriggerKind::Daily, TTriggerKind::Weekly, TTriggerKind::MonthlyDate,
                               TTriggerKind::Boot};

int KindIndex(TTriggerKind kind) {
  // Both monthly kinds share the monthly entry; the panel's radio buttons tell them apart.
  if (kind == TTriggerKind::MonthlyDow) return 3;
  for (int i = 0; i < 5; ++i)
    if (kKinds[i] == kind) return i;
  // A kind not found in the table falls back to the first entry.
  return 0;
}

QLineEdit* NewPropsEdit(const char* name, const std::string& text) {
  auto* edit = new QLineEdit(QString::fromStdString(text));
  edit->setObjectName(name);
  return edit;
}

}  // namespace

TPropsDlg::TPropsDlg(QWidget* parent, const TCronTask& task, TPrompts& prompts)
    : QDialog(parent), FTask(task), FPrompts(prompts) {
  setObjectName("PropsDlg");
  setWindowTitle(QString::fromStdString(task.Name) + " Properties");
  resize(470, 400);
  auto* layout = new QVBoxLayout(this);
  auto* tabs = new QTabWidget;
  tabs->setObjectName("pgcProps");
  tabs->addTab(BuildTaskTab(), "Task");
  tabs->addTab(BuildScheduleTab(), "Schedule");
  tabs->addTab(BuildSettingsTab(), "Settings");
  tabs->addTab(BuildCustomTab(), "Custom");
  layout->addWidget(tabs);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    // OK closes the dialog only when Save succeeds; on failure the error is shown and the edits
    // remain.
    if (Save()) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

QWidget* TPropsDlg::BuildTaskTab() {
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  FApplication = NewPropsEdit("edtApplication", FTask.Application);
  FParameters = NewPropsEdit("edtParameters", FTask.Parameters);
  FWorkDir = NewPropsEdit("edtWorkDir", FTask.WorkingDirectory);
  FCreator = NewPropsEdit("edtCreator", FTask.Creator);
  form->addRow("&Application:", FApplication);
  form->addRow("&Parameters:", FParameters);
  form->addRow("&Work Dir:", FWorkDir);
  form->addRow("&Creator:", FCreator);
  return page;
}

QWidget* TPropsDlg::BuildScheduleTab() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* times = new QFormLayout;
  const std::time_t now = std::time(nullptr);
  // Last and next run are computed once, when the tab is built, and do not follow later edits to
  // the trigger.
  auto* last = new QLabel(TTaskListModel::RunTimeText(ReadTaskRunInfo(FTask).LastRun));
  last->setObjectName("lblLastRun");
  auto* next = new QLabel(TTaskListModel::RunTimeText(FTask.Trigger.NextRun(now)));
  next->setObjectName("lblNextRun");
  times->addRow("Last Run Time:", last);
  times->addRow("Next Run Time:", next);
  layout->addLayout(times);
  FKind = new QComboBox;
  FKind->setObjectName("cbbTriggerKind");
  FKind->addItems(TNewTaskWizard::KindLabels());
  // The index is set before the signal is connected below, so loading the initial kind does not
  // call KindChosen.
  FKind->setCurrentIndex(KindIndex(FTask.Trigger.Kind));
  layout->addWidget(FKind);
  FTrigger = new TTriggerPanel;
  FTrigger->Load(FTask.Trigger);
  layout->addWidget(FTrigger, 1);
  connect(FKind, qOverload<int>(&QComboBox::currentIndexChanged), this, &TPropsDlg::KindChosen);
  return page;
}

QWidget* TPropsDlg::BuildSettingsTab() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  FDisabled = new QCheckBox("Disabled");
  FDisabled->setObjectName("chkDisabled");
  // The checkbox shows the inverse of Enabled; Task() inverts it back.
  FDisabled->setChecked(!FTask.Enabled);
  layout->addWidget(FDisabled);
  auto* note = new QLabel("A disabled task stays in your crontab as a commented-out line.");
  note->setWordWrap(true);
  layout->addWidget(note);
  layout->addStretch();
  return page;
}

QWidget* TPropsDlg::BuildCustomTab() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* label = new QLabel("&Comments:");
  FComments = new QPlainTextEdit(QString::fromStdString(FTask.Comment));
  FComments->setObjectName("memComments");
  label->setBuddy(FComments);
  layout->addWidget(label);
  layout->addWidget(FComments);
  return page;
}

// Keeps what the panel holds and only swaps the kind, so Load shows that kind's page with the
// other fields as entered. For example, picking the monthly entry gives MonthlyDate, and the
// panel's "The" radio button then turns it into MonthlyDow.
void TPropsDlg::KindChosen(int index) {
  TCronTrigger trigger = FTrigger->Trigger();
  trigger.Kind = kKinds[index];
  FTrigger->Load(trigger);
}

TCronTask TPropsDlg::Task() const {
  // Starting from FTask keeps the name and any other field that has no widget in this dialog.
  TCronTask task = FTask;
  task.Application = FApplication->text().trimmed().toStdString();
  // Parameters are kept as typed, unlike the trimmed fields, so their leading and trailing spaces
  // survive.
  task.Parameters = FParameters->text().toStdString();
  task.WorkingDirectory = FWorkDir->text().trimmed().toStdString();
  task.Creator = FCreator->text().trimmed().toStdString();
  // simplified() folds line breaks and runs of spaces into single spaces, so "a\n  b" is stored as
  // "a b" and the comment stays on one line.
  task.Comment = FComments->toPlainText().simplified().toStdString();
  task.Enabled = !FDisabled->isChecked();
  task.Trigger = FTrigger->Trigger();
  return task;
}

bool TPropsDlg::Save() {
  // The crontab is loaded afresh here, so lines changed elsewhere since the dialog opened are read
  // before the edited task is put in.
  try {
    TCrontab table;
    table.Load();
    table.Put(Task());
    table.Save();
    return true;
  } catch (const EError& e) {
    FPrompts.Error(this, e.what(), "Error");
    return false;
  }
}
