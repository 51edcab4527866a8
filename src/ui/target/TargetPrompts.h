#pragma once
// How the Target page and "Create Table" talk to the user: message boxes,
// the "Sql Message" form and the modal views of the destination's data.
// Tests put in their own (SetCurrent) to record what would have been shown.
#include <string>

class QWidget;

class TTargetPrompts {
 public:
  virtual ~TTargetPrompts() = default;
  virtual void Message(QWidget* parent, const std::string& text);
  // An error of the database, as the application's error handler reports it.
  virtual void ReportError(QWidget* parent, const std::string& message);
  virtual void SqlMessage(QWidget* parent, const std::string& message, const std::string& sql);
  // The SQL editor with the statement run, shown modally.
  virtual void ShowSql(QWidget* parent, const std::string& sql);
  // The file viewer.
  virtual void ShowFile(QWidget* parent, const std::string& fileName);

  // The window's own unless SetCurrent put another in (nullptr restores it).
  static TTargetPrompts& Current();
  static void SetCurrent(TTargetPrompts* prompts);
};
