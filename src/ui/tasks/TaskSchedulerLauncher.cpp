#include "ui/tasks/TaskSchedulerLauncher.h"

#include "ui/tasks/TaskListForm.h"

bool TaskSchedulerAvailable() { return true; }

void ShowTaskScheduler(QWidget* parent) {
  TTaskListForm form(parent);
  form.exec();
}

void ScheduleBatchFile(QWidget* parent, const std::string& scriptFile) {
  TTaskListForm form(parent);
  form.SetPresetApplication(scriptFile);
  form.show();
  form.NewTask();
  form.exec();
}
