#include "ui/tasks/TaskSchedulerLauncher.h"

// Stand-in until the task scheduler lands.
bool TaskSchedulerAvailable() { return false; }
void ShowTaskScheduler(QWidget*) {}
void ScheduleBatchFile(QWidget*, const std::string&) {}
