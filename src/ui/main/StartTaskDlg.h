#pragma once
// "Start a task": the two wizards, the two saved-session kinds with their
// recent files, and "Do not show on start". A choice closes the dialog; the
// main window then runs Chosen().
#include <QDialog>
#include <functional>
#include <string>

class QMenu;

struct TStartTaskCommands {
  std::function<void()> Import1To1;
  std::function<void()> ImportNTo1;
  std::function<void()> Open1To1Session;
  std::function<void()> OpenNTo1Session;
  std::function<void(const std::string&)> Open1To1File;
  std::function<void(const std::string&)> OpenNTo1File;
};

class TStartTaskDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TStartTaskDlg(TStartTaskCommands commands, QWidget* parent = nullptr);
  // The command picked before the dialog closed; empty when closed without one.
  const std::function<void()>& Chosen() const { return FChosen; }
  QMenu* RecentMenu1To1() const { return FRecent1To1; }
  QMenu* RecentMenuNTo1() const { return FRecentNTo1; }

 private:
  void Choose(std::function<void()> command);
  QMenu* RecentMenu(const char* listKey, const std::function<void(const std::string&)>& open);

  TStartTaskCommands FCommands;
  std::function<void()> FChosen;
  QMenu* FRecent1To1 = nullptr;
  QMenu* FRecentNTo1 = nullptr;
};

// Runs the dialog modally and then the chosen command.
void ExecStartTaskDlg(const TStartTaskCommands& commands, QWidget* parent);
