#pragma once
// Answers the window's questions in tests and keeps what was said; installed
// for the object's lifetime.
#include <string>
#include <vector>

#include "ui/session/SessionPrompts.h"

class TSessionTestPrompts : public TSessionPrompts {
 public:
  TSessionTestPrompts() { SetSessionPrompts(this); }
  ~TSessionTestPrompts() override { SetSessionPrompts(nullptr); }

  void Inform(QWidget*, const QString& text) override { Informed.push_back(text.toStdString()); }
  bool Confirm(QWidget*, const QString& text) override {
    Asked.push_back(text.toStdString());
    return Answer;
  }
  // Answered at once with Answer, or, with AskWithBoxes, the window's own box
  // that waits for a click.
  QWidget* Ask(QWidget* parent, const QString& text, std::function<void(bool)> answered) override {
    Asked.push_back(text.toStdString());
    if (AskWithBoxes) return TSessionPrompts::Ask(parent, text, std::move(answered));
    answered(Answer);
    return nullptr;
  }
  void ShowErrorReport(QWidget*, const std::string& title, const std::string&) override { Reported.push_back(title); }
  void OpenInEditor(const std::string& fileName) override { Opened.push_back(fileName); }

  bool Answer = false;
  bool AskWithBoxes = false;
  std::vector<std::string> Informed;
  std::vector<std::string> Asked;
  std::vector<std::string> Opened;
  std::vector<std::string> Reported;
};
