#pragma once
// How the task windows ask and tell the user; tests hand in their own.
#include <QString>
#include <functional>

class QWidget;

struct TTaskQuestions {
  std::function<bool(QWidget* parent, const QString& question)> AskYesNo;
  std::function<void(QWidget* parent, const QString& message)> ShowError;

  // Message boxes.
  static TTaskQuestions Boxes();
};
