#pragma once
// The window's prompts as the tests hand them in: what would have been said
// is kept, questions get Answer, the file dialogs FileName, and nothing
// waits in a modal loop or reaches the desktop.
#include <QFont>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ui/WindowPrompts.h"
#include "ui/common/Prompts.h"

class TRecordingPrompts : public TPrompts {
 public:
  // Every message's text in order, errors for the handler too.
  std::vector<std::string> Messages;
  std::vector<std::string> Titles;  // the caption of each message
  // Errors for the application's handler (the message) and the report
  // windows of runs (the title).
  std::vector<std::string> Reported;
  std::vector<std::string> Questions;
  std::vector<std::string> Opened;  // documents handed to the desktop
  std::vector<std::pair<std::string, std::string>> SqlMessages;
  std::vector<std::string> Shown;  // "sql:<statement>", "file:<name>"
  std::vector<std::string> TextLabels;
  std::map<std::string, std::string> Texts;  // answers by label; a label missing here is cancelled
  bool Answer = false;
  // AskLater puts up the window's own box, which waits for a click.
  bool AskWithBoxes = false;
  std::string FileName;                  // the answer of the file and folder dialogs
  std::vector<TFileChoice> FileChoices;  // what the file pickers asked

  std::string Last() const { return Messages.empty() ? std::string() : Messages.back(); }

  void Show(QWidget*, TKind, const std::string& title, const std::string& text) override {
    Titles.push_back(title);
    Messages.push_back(text);
  }
  bool Ask(QWidget*, TQuestion, const std::string& text) override {
    Questions.push_back(text);
    return Answer;
  }
  QWidget* AskLater(QWidget* parent, const std::string& text, std::function<void(bool)> answered) override {
    Questions.push_back(text);
    if (AskWithBoxes) return FBoxes.AskLater(parent, text, std::move(answered));
    answered(Answer);
    return nullptr;
  }
  bool AskText(QWidget*, const std::string&, const std::string& label, std::string& value) override {
    TextLabels.push_back(label);
    const auto it = Texts.find(label);
    if (it == Texts.end()) return false;
    value = it->second;
    return true;
  }
  std::string OpenFileName(QWidget*, const std::string&, const std::string&, const std::string&) override {
    return FileName;
  }
  std::string SaveFileName(QWidget*, const std::string&, const std::string&, const std::string&) override {
    return FileName;
  }
  std::string ChooseFolder(QWidget*, const std::string&, const std::string&) override { return FileName; }
  std::string ChooseFile(QWidget*, const TFileChoice& choice) override {
    FileChoices.push_back(choice);
    return FileName;
  }
  bool ChooseFont(QWidget*, QFont&) override { return false; }
  void ShowAbout(QWidget*, const std::string& title, const std::string& text) override {
    Titles.push_back(title);
    Messages.push_back(text);
  }
  void ReportError(QWidget*, const std::string& message) override {
    Messages.push_back(message);
    Reported.push_back(message);
  }
  void ShowErrorReport(QWidget*, const std::string& title, const std::string&) override { Reported.push_back(title); }
  void SqlMessage(QWidget*, const std::string& message, const std::string& sql) override {
    SqlMessages.emplace_back(message, sql);
  }
  void ShowSql(QWidget*, const std::string& sql) override { Shown.push_back("sql:" + sql); }
  void ShowFile(QWidget*, const std::string& fileName) override { Shown.push_back("file:" + fileName); }
  void OpenDocument(const std::string& pathOrUrl) override { Opened.push_back(pathOrUrl); }

 private:
  TWindowPrompts FBoxes;
};
