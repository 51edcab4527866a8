#pragma once
// Messages, questions, file choices and opening documents, as the main window
// and its dialogs ask them. Tests install their own answers so that nothing
// waits in a modal loop and nothing is handed to the desktop.
#include <string>

class QWidget;

class TUserPrompts {
 public:
  virtual ~TUserPrompts() = default;
  virtual void Info(QWidget* parent, const std::string& text) = 0;
  virtual void Error(QWidget* parent, const std::string& title, const std::string& text) = 0;
  // A failure of the database or the program, as the application's error
  // handler reports it: "exception.log" and the "Error Message" window.
  virtual void ReportError(QWidget* parent, const std::string& message) = 0;
  // OK / Cancel; true on OK.
  virtual bool Confirm(QWidget* parent, const std::string& text) = 0;
  // filter as "Sql File (*.sql)|*.sql"; "" when cancelled.
  virtual std::string OpenFileName(QWidget* parent, const std::string& title, const std::string& filter,
                                   const std::string& defaultExt) = 0;
  virtual std::string SaveFileName(QWidget* parent, const std::string& title, const std::string& filter,
                                   const std::string& defaultExt) = 0;
  // A file or address handed to the desktop's default program (xdg-open).
  virtual void OpenDocument(const std::string& pathOrUrl) = 0;
};

// The prompts in use: message boxes and file dialogs unless a test set others.
TUserPrompts& UserPrompts();
// nullptr restores the default prompts.
void SetUserPrompts(TUserPrompts* prompts);
// "Sql File (*.sql)|*.sql" -> "Sql File (*.sql)" as Qt's dialogs take it.
std::string QtFileFilter(const std::string& filter);
