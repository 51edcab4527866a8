#pragma once
// How the window speaks to the user: messages, questions, file and folder
// choices, the modal views of a result, and what is handed to the desktop.
// Whoever creates a page, dialog or form hands it the prompts it uses; the
// window's own are Qt's boxes and dialogs (ui/WindowPrompts.h), tests hand
// in prompts that record and answer at once.
#include <functional>
#include <string>

class QFont;
class QWidget;

class TPrompts {
 public:
  enum class TKind { Information, Warning, Critical };
  enum class TQuestion {
    OkCancel,   // "Ferrolune", OK first
    YesNo,      // "Ferrolune"
    WarnYesNo,  // "Confirm" with the warning sign, No first
  };
  // The caption of the program's own messages.
  static constexpr const char* kTitle = "Ferrolune";

  virtual ~TPrompts() = default;

  virtual void Show(QWidget* parent, TKind kind, const std::string& title, const std::string& text) = 0;
  // True for OK / Yes.
  virtual bool Ask(QWidget* parent, TQuestion question, const std::string& text) = 0;
  // Yes/No without waiting: answered(true) for Yes, called once. Returns the
  // question's box, which the caller deletes to withdraw the question
  // unanswered; nullptr when it was answered at once.
  virtual QWidget* AskLater(QWidget* parent, const std::string& text, std::function<void(bool)> answered) = 0;
  // A line of text; false when cancelled.
  virtual bool AskText(QWidget* parent, const std::string& title, const std::string& label, std::string& value) = 0;
  // filter as "Sql File (*.sql)|*.sql"; a name typed without extension gets
  // defaultExt (unless empty); "" when cancelled.
  virtual std::string OpenFileName(QWidget* parent, const std::string& title, const std::string& filter,
                                   const std::string& defaultExt) = 0;
  virtual std::string SaveFileName(QWidget* parent, const std::string& title, const std::string& filter,
                                   const std::string& defaultExt) = 0;
  virtual std::string ChooseFolder(QWidget* parent, const std::string& title, const std::string& start) = 0;
  // The file pickers' dialog: opens at Start (a file or folder); QtFilter as
  // Qt writes it ("JSON files (*.json);;All files (*)").
  struct TFileChoice {
    std::string Title;
    std::string QtFilter;
    std::string DefaultExt;
    std::string Start;
    bool Save = false;
  };
  // "" when cancelled.
  virtual std::string ChooseFile(QWidget* parent, const TFileChoice& choice) = 0;
  // False (font unchanged) when cancelled.
  virtual bool ChooseFont(QWidget* parent, QFont& font) = 0;
  virtual void ShowAbout(QWidget* parent, const std::string& title, const std::string& text) = 0;

  // A failure of the database or the program, as the application's error
  // handler reports it: "exception.log" and the "Error Message" window.
  virtual void ReportError(QWidget* parent, const std::string& message) = 0;
  // The "Error Message" window for the errors a run logged.
  virtual void ShowErrorReport(QWidget* parent, const std::string& title, const std::string& text) = 0;
  // The "Sql Message" form: what was done and the statement.
  virtual void SqlMessage(QWidget* parent, const std::string& message, const std::string& sql) = 0;
  // The SQL editor with the statement run, shown modally.
  virtual void ShowSql(QWidget* parent, const std::string& sql) = 0;
  // The file viewer.
  virtual void ShowFile(QWidget* parent, const std::string& fileName) = 0;
  // A file or address handed to the desktop's default program (xdg-open).
  virtual void OpenDocument(const std::string& pathOrUrl) = 0;

  void Inform(QWidget* parent, const std::string& text) { Show(parent, TKind::Information, kTitle, text); }
  void Warn(QWidget* parent, const std::string& text) { Show(parent, TKind::Warning, kTitle, text); }
  void Error(QWidget* parent, const std::string& text, const std::string& title = kTitle) {
    Show(parent, TKind::Critical, title, text);
  }
  bool Confirm(QWidget* parent, const std::string& text) { return Ask(parent, TQuestion::OkCancel, text); }
  bool AskYesNo(QWidget* parent, const std::string& text) { return Ask(parent, TQuestion::YesNo, text); }
  // Runs an event handler's work; an error it raises is shown instead of
  // crossing Qt's event loop, and the window stays usable.
  void RunShowingErrors(QWidget* parent, const std::function<void()>& work);
};
