/*
 * Shows the user's crontab tasks in a table backed by TTaskListModel. Each action that touches the
 * crontab loads a fresh TCrontab, does its work, then calls Refresh, which reloads the list and
 * resets the action states. Selection changes also reset those states. The context menu reuses the
 * toolbar's QAction objects, so enabling and disabling apply to both. Errors arrive as EError and
 * are shown to the user rather than passed on.
 */
#include "ui/tasks/TaskListForm.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QSysInfo>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <ctime>

#include "infra/Exception.h"
#include "periphery/Crontab.h"
#include "periphery/Process.h"
#include "ui/common/Prompts.h"
#include "ui/tasks/NewTaskWizard.h"
#include "ui/tasks/TaskListModel.h"
#include "ui/tasks/TaskPropsDlg.h"

TTaskListForm::TTaskListForm(QWidget* parent, TPrompts& prompts) : QDialog(parent), FPrompts(prompts) {
  setObjectName("TaskListForm");
  setWindowTitle("Task Scheduler");
  resize(768, 516);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* tools = new QToolBar;
  tools->setObjectName("tbTasks");
  tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Each action gets a status tip, which the hovered handler below shows in the status bar.
  auto add = [this, tools](const char* text, const char* name, const char* tip) {
    QAction* action = tools->addAction(text);
    action->setObjectName(name);
    action->setStatusTip(tip);
    return action;
  };
  FNew = add("New Task", "actNewTask", "Schedule a new task");
  FRun = add("Run", "actRun", "Run the selected tasks now");
  FDelete = add("Delete", "actDelete", "Delete the selected tasks");
  FProperties = add("Properties", "actProperties", "Show the properties of the selected task");
  FRefresh = add("Refresh", "actRefresh", "Read the task list again");
  layout->addWidget(tools);
  FTitle = new QLabel(" Scheduled tasks on " + QSysInfo::machineHostName());
  FTitle->setObjectName("lblTitle");
  FTitle->setStyleSheet("background: #3a6ea5; color: white; font-weight: bold; padding: 4px");
  layout->addWidget(FTitle);
  FModel = new TTaskListModel(this);
  FList = new QTableView;
  FList->setObjectName("lvTasks");
  FList->setModel(FModel);
  FList->setSelectionBehavior(QAbstractItemView::SelectRows);
  FList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FList->setShowGrid(false);
  FList->verticalHeader()->hide();
  FList->horizontalHeader()->setStretchLastSection(true);
  FList->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(FList, 1);
  FStatus = new QStatusBar;
  FStatus->setObjectName("stbHints");
  layout->addWidget(FStatus);

  connect(FNew, &QAction::triggered, this, &TTaskListForm::NewTask);
  connect(FRun, &QAction::triggered, this, &TTaskListForm::RunSelected);
  connect(FDelete, &QAction::triggered, this, &TTaskListForm::DeleteSelected);
  connect(FProperties, &QAction::triggered, this, &TTaskListForm::ShowProperties);
  connect(FRefresh, &QAction::triggered, this, &TTaskListForm::Refresh);
  connect(FList, &QTableView::doubleClicked, this, &TTaskListForm::ShowProperties);
  connect(FList, &QTableView::customContextMenuRequested, this, &TTaskListForm::ShowPopup);
  connect(FList->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TTaskListForm::UpdateActions);
  // Hovering an action shows its status tip for 3000 ms, that is 3 seconds.
  for (QAction* action : {FNew, FRun, FDelete, FProperties, FRefresh})
    connect(action, &QAction::hovered, this, [this, action] { FStatus->showMessage(action->statusTip(), 3000); });
  // Filling the list here also runs UpdateActions, so Run, Delete and Properties stay disabled
  // until a row is selected.
  Refresh();
}

// Rows come back in ascending order, whatever order the user selected them in, so callers act on
// tasks from top to bottom.
std::vector<int> TTaskListForm::SelectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : FList->selectionModel()->selectedRows()) rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

// Run and Delete take any number of rows; Properties needs exactly one, which matches the check in
// ShowProperties.
void TTaskListForm::UpdateActions() {
  const std::size_t selected = SelectedRows().size();
  FRun->setEnabled(selected > 0);
  FDelete->setEnabled(selected > 0);
  FProperties->setEnabled(selected == 1);
}

// If loading fails, the message goes to the status bar and the list is emptied, because tasks
// stays empty.
void TTaskListForm::Refresh() {
  std::vector<TCronTask> tasks;
  try {
    TCrontab table;
    table.Load();
    tasks = table.Tasks();
  } catch (const EError& e) {
    FStatus->showMessage(QString::fromStdString(e.what()));
  }
  // The same now is used for every row's next-run text and status, so all rows are judged at one
  // instant.
  FModel->SetTasks(tasks, std::time(nullptr));
  FList->resizeColumnsToContents();
  // Long schedule texts keep the status and creator in view; the tool tip has the whole text.
  if (FList->columnWidth(1) > 260) FList->setColumnWidth(1, 260);
  // The model reset drops the selection, so the actions fall back to their no-selection state.
  UpdateActions();
}

void TTaskListForm::NewTask() {
  // The wizard writes the task itself on Finish; the refresh afterwards runs whether the wizard
  // was finished or cancelled.
  TNewTaskWizard wizard(this, FPresetApplication, FPrompts);
  wizard.exec();
  Refresh();
}

void TTaskListForm::RunSelected() {
  // If one task fails to start, the error is reported and the loop goes on to the next selected
  // row.
  for (int row : SelectedRows()) {
    try {
      TProcess::StartDetached(FModel->TaskAt(row).RunCommand());
    } catch (const EError& e) {
      FPrompts.Error(this, e.what(), "Error");
    }
  }
  // The started line writes its stamp at once; show it as running (or run).
  QTimer::singleShot(1000, this, &TTaskListForm::Refresh);
}

void TTaskListForm::DeleteSelected() {
  const std::vector<int> rows = SelectedRows();
  if (rows.empty() ||
      !FPrompts.Ask(this, TPrompts::TQuestion::WarnYesNo, "Are you sure you want to delete the selected task(s)?"))
    return;
  // Tasks are removed by name from a freshly loaded table, so a line that changed on disk since
  // the last refresh is still found by its name.
  try {
    TCrontab table;
    table.Load();
    std::vector<TCronTask> removed;
    // One already gone is skipped.
    for (int row : rows)
      if (table.Remove(FModel->TaskAt(row).Name)) removed.push_back(FModel->TaskAt(row));
    // The table is saved before any stamp is removed; if Save throws, the stamps stay as they
    // were.
    table.Save();
    // A later task of the same name starts without the old runs.
    for (const TCronTask& task : removed) RemoveTaskStamp(task);
  } catch (const EError& e) {
    FPrompts.Error(this, e.what(), "Error");
  }
  // Refresh runs on success and on failure alike, so the list shows what the crontab now holds.
  Refresh();
}

void TTaskListForm::ShowProperties() {
  const std::vector<int> rows = SelectedRows();
  // With several rows selected, this does nothing, including when reached by a double-click.
  if (rows.size() != 1) return;
  TPropsDlg dialog(this, FModel->TaskAt(rows.front()), FPrompts);
  dialog.exec();
  Refresh();
}

void TTaskListForm::ShowPopup(const QPoint& at) {
  QMenu menu(this);
  // Over a row, with something selected, the menu offers the per-task actions; over empty space,
  // or with nothing selected, it offers New Task and Refresh.
  if (FList->indexAt(at).isValid() && !SelectedRows().empty()) {
    menu.addAction(FRun);
    menu.addAction(FDelete);
    menu.addAction(FProperties);
  } else {
    menu.addAction(FNew);
    menu.addAction(FRefresh);
  }
  // The position arrives in viewport coordinates, so it is mapped to screen coordinates for the
  // menu.
  menu.exec(FList->viewport()->mapToGlobal(at));
}
