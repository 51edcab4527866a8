/*
 * Declares the Qt implementation of TPrompts; each override maps one request to a Qt box or dialog
 * or to one of the program's windows. The free QtFileFilter converts the pipe-separated filters
 * those dialogs receive. One instance lives for the main window's run, and another, file-wide in
 * the window application, serves its own error reports.
 */
#pragma once
// The window's prompts: Qt's message boxes and file dialogs, the report,
// SQL and file windows of the program, and xdg-open for documents.
#include <string>

#include "ui/common/Prompts.h"

class TWindowPrompts : public TPrompts {
 public:
  void Show(QWidget* parent, TKind kind, const std::string& title, const std::string& text) override;
  bool Ask(QWidget* parent, TQuestion question, const std::string& text) override;
  // Returns the box at once; the answer arrives later through answered, and deleting the box
  // withdraws the question.
  QWidget* AskLater(QWidget* parent, const std::string& text, std::function<void(bool)> answered) override;
  bool AskText(QWidget* parent, const std::string& title, const std::string& label, std::string& value) override;
  std::string OpenFileName(QWidget* parent, const std::string& title, const std::string& filter,
                           const std::string& defaultExt) override;
  // Unlike SaveFileName, the save case lets the dialog add DefaultExt itself and takes Qt's filter
  // as given.
  std::string ChooseFile(QWidget* parent, const TFileChoice& choice) override;
  std::string SaveFileName(QWidget* parent, const std::string& title, const std::string& filter,
                           const std::string& defaultExt) override;
  std::string ChooseFolder(QWidget* parent, const std::string& title, const std::string& start) override;
  bool ChooseFont(QWidget* parent, QFont& font) override;
  void ShowAbout(QWidget* parent, const std::string& title, const std::string& text) override;
  void ReportError(QWidget* parent, const std::string& message) override;
  void ShowErrorReport(QWidget* parent, const std::string& title, const std::string& text) override;
  void SqlMessage(QWidget* parent, const std::string& message, const std::string& sql) override;
  void ShowSql(QWidget* parent, const std::string& sql) override;
  void ShowFile(QWidget* parent, const std::string& fileName) override;
  void OpenDocument(const std::string& pathOrUrl) override;
};

// "Sql File (*.sql)|*.sql" -> "Sql File (*.sql)" as Qt's dialogs take it.
std::string QtFileFilter(const std::string& filter);
