/*
 * Builds the message-box versions of the two callbacks: a Yes/No warning where No is the default
 * and only Yes returns true, and a critical error box.
 */
#include "ui/tasks/TaskQuestions.h"

#include <QMessageBox>

TTaskQuestions TTaskQuestions::Boxes() {
  TTaskQuestions q;
  q.AskYesNo = [](QWidget* parent, const QString& question) {
    return QMessageBox::warning(parent, "Confirm", question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
  };
  q.ShowError = [](QWidget* parent, const QString& message) { QMessageBox::critical(parent, "Error", message); };
  return q;
}
