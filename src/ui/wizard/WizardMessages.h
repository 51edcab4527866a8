#pragma once
// Message boxes of the wizard pages. Tests replace the box with a hook that
// records the text, so no test waits on a modal box.
#include <functional>
#include <string>

class QWidget;

void ShowWizardMessage(QWidget* parent, const std::string& text);
// An error caught at the edge of a page's event handler.
void ShowWizardError(QWidget* parent, const std::string& text);
// Runs an event handler's work; an error it raises is shown instead of
// crossing Qt's event loop, and the page stays usable.
void RunShowingErrors(QWidget* parent, const std::function<void()>& work);
// nullptr restores the message boxes.
void SetWizardMessageHook(std::function<void(const std::string&)> hook);
