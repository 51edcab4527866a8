/*
 * Shows wizard messages and errors either through one process-wide hook or through Qt message
 * boxes. It also wraps page event handlers so that exceptions turn into error messages.
 */
#include "ui/wizard/WizardMessages.h"

#include <QMessageBox>
#include <exception>

namespace {
std::function<void(const std::string&)>& Hook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}
}  // namespace

void SetWizardMessageHook(std::function<void(const std::string&)> hook) { Hook() = std::move(hook); }

void ShowWizardMessage(QWidget* parent, const std::string& text) {
  // While a hook is set, messages and errors both go to it with no box shown.
  if (Hook()) return Hook()(text);
  QMessageBox::information(parent, "Ferrolune", QString::fromStdString(text));
}

void ShowWizardError(QWidget* parent, const std::string& text) {
  if (Hook()) return Hook()(text);
  QMessageBox::critical(parent, "Ferrolune", QString::fromStdString(text));
}

void RunShowingErrors(QWidget* parent, const std::function<void()>& work) {
  try {
    // Only exceptions derived from std::exception are caught; their what() text becomes the error
    // message.
    work();
  } catch (const std::exception& e) {
    ShowWizardError(parent, e.what());
  }
}
