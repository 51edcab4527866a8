#pragma once
// The properties of one scheduled task; OK rewrites the task's crontab line.
#include <QDialog>

#include "periphery/CronTask.h"

class TPrompts;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class TTriggerPanel;

class TPropsDlg : public QDialog {
  Q_OBJECT
 public:
  TPropsDlg(QWidget* parent, const TCronTask& task, TPrompts& prompts);

  // The task as edited.
  TCronTask Task() const;
  // OK: false (and the dialog stays) when the task cannot be written.
  bool Save();

 private:
  QWidget* BuildTaskTab();
  QWidget* BuildScheduleTab();
  QWidget* BuildSettingsTab();
  QWidget* BuildCustomTab();
  void KindChosen(int index);

  TCronTask FTask;
  TPrompts& FPrompts;
  QLineEdit* FApplication = nullptr;
  QLineEdit* FParameters = nullptr;
  QLineEdit* FWorkDir = nullptr;
  QLineEdit* FCreator = nullptr;
  QComboBox* FKind = nullptr;
  TTriggerPanel* FTrigger = nullptr;
  QCheckBox* FDisabled = nullptr;
  QPlainTextEdit* FComments = nullptr;
};
