/*
 * Opens the task list modally. For a batch script, it opens the list, runs the new-task wizard
 * with the script preset, then keeps the list open.
 */
#include "ui/tasks/TaskSchedulerLauncher.h"

#include "ui/tasks/TaskListForm.h"

bool TaskSchedulerAvailable() { return true; }

void ShowTaskScheduler(QWidget* parent, TPrompts& prompts) {
  TTaskListForm form(parent, prompts);
  form.exec();
}

void ScheduleBatchFile(QWidget* parent, TPrompts& prompts, const std::string& scriptFile) {
  TTaskListForm form(parent, prompts);
  form.SetPresetApplication(scriptFile);
  // The list is shown before the wizard so the wizard opens over it; exec afterwards keeps the
  // list open as a modal dialog.
  form.show();
  form.NewTask();
  form.exec();
}
