#pragma once
// Message boxes of the wizard pages. Tests replace the box with a hook that
// records the text, so no test waits on a modal box.
#include <functional>
#include <string>

class QWidget;

void ShowWizardMessage(QWidget* parent, const std::string& text);
// An error caught at the edge of a page's event handler.
void ShowWizardError(QWidget* parent, const std::string& text);
// nullptr restores the message boxes.
void SetWizardMessageHook(std::function<void(const std::string&)> hook);
