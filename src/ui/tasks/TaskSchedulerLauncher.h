#pragma once
// The "Task Scheduler" window and scheduling a batch script from the window.
#include <string>

class QWidget;
class TPrompts;

// False while this build cannot schedule tasks.
bool TaskSchedulerAvailable();
void ShowTaskScheduler(QWidget* parent, TPrompts& prompts);
// Starts the new-task wizard for a batch script made by the batch-file dialog.
void ScheduleBatchFile(QWidget* parent, TPrompts& prompts, const std::string& scriptFile);
