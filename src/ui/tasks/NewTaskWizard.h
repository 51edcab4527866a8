#pragma once
// "Scheduled task wizard": the pages that make one task and write it as a
// line of the user's crontab on Finish.
#include <QDialog>
#include <string>

#include "periphery/CronTask.h"

class TPrompts;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class TTriggerPanel;

class TNewTaskWizard : public QDialog {
  Q_OBJECT
 public:
  enum TPage { pgCustomData, pgTaskName, pgTriggerDetails, pgAccountInfo, pgFinish };

  // application: the program the task starts; empty for this program itself.
  TNewTaskWizard(QWidget* parent, const std::string& application, TPrompts& prompts);

  TPage Page() const;
  // The wizard's buttons: false when the step could not be taken.
  bool Next();
  void Back();
  // The task as the pages describe it so far.
  const TCronTask& Task() const { return FTask; }
  // The kinds in list order, as shown.
  static QStringList KindLabels();

 private:
  QWidget* BuildCustomData();
  QWidget* BuildTaskName();
  QWidget* BuildAccountInfo();
  QWidget* BuildFinish();
  void ShowPage(TPage page);
  void UpdateButtons();
  void Browse();
  bool LeaveTaskName();
  bool SaveTask();

  TPrompts& FPrompts;
  TCronTask FTask;
  QStackedWidget* FPages = nullptr;
  QLineEdit* FApplication = nullptr;
  QLineEdit* FParameters = nullptr;
  QLineEdit* FWorkDir = nullptr;
  QLineEdit* FCreator = nullptr;
  QPlainTextEdit* FComments = nullptr;
  QLineEdit* FName = nullptr;
  QListWidget* FKinds = nullptr;
  TTriggerPanel* FTrigger = nullptr;
  QLabel* FFinishName = nullptr;
  QLabel* FFinishSchedule = nullptr;
  QPushButton* FBack = nullptr;
  QPushButton* FNext = nullptr;
};

// The user the tasks run as (and their creator).
std::string CurrentUserName();
