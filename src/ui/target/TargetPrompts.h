#pragma once
// How the Target page and "Create Table" talk to the user: message boxes and
// the "Sql Message" form. Tests hand in their own to record what was said.
#include <string>

class QWidget;

class TTargetPrompts {
 public:
  virtual ~TTargetPrompts() = default;
  virtual void Message(QWidget* parent, const std::string& text);
  virtual void SqlMessage(QWidget* parent, const std::string& message, const std::string& sql);

  // The one the window uses unless told otherwise.
  static TTargetPrompts& Default();
};
