#pragma once
// What the session dialogs and the Convert pages ask of the user and of the
// desktop. The window shows message boxes and calls xdg-open; tests hand
// their own answers so that no modal box or editor ever waits.
#include <QString>
#include <functional>
#include <string>

class QWidget;

class TSessionPrompts {
 public:
  virtual ~TSessionPrompts() = default;
  virtual void Inform(QWidget* parent, const QString& text) = 0;
  // Yes/No; true for Yes.
  virtual bool Confirm(QWidget* parent, const QString& text) = 0;
  // Yes/No without waiting: answered(true) for Yes, called once. Returns the
  // question's box, which the caller deletes to withdraw the question
  // unanswered; nullptr when it was answered at once. By default a box modal
  // to parent's window.
  virtual QWidget* Ask(QWidget* parent, const QString& text, std::function<void(bool)> answered);
  // The errors a run logged ("Convert Has Exception.").
  virtual void ShowErrorReport(QWidget* parent, const std::string& title, const std::string& text) = 0;
  // The desktop's editor for a text file.
  virtual void OpenInEditor(const std::string& fileName) = 0;
};

TSessionPrompts& SessionPrompts();
// Replaces the prompts (not owned); nullptr restores the window's own.
void SetSessionPrompts(TSessionPrompts* prompts);
