/*
 * Shows a std::exception from the work as a critical message; other exceptions propagate.
 */
#include "ui/common/Prompts.h"

#include <exception>

void TPrompts::RunShowingErrors(QWidget* parent, const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    Error(parent, e.what());
  }
}
