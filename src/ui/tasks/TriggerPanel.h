#pragma once
// The trigger detail panels of the new-task wizard and the properties
// dialog: one panel per time kind, edited into a TCronTrigger.
#include <QWidget>

#include "periphery/CronTrigger.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTimeEdit;

class TTriggerPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TTriggerPanel(QWidget* parent = nullptr);

  // Shows the panel of the trigger's kind with its values.
  void Load(const TCronTrigger& trigger);
  // The edited trigger (monthly becomes by-weekday when "The" is chosen).
  TCronTrigger Trigger() const;
  // Why the edited trigger cannot be scheduled; empty when it can.
  QString Problem() const;

 signals:
  void Changed();

 private:
  void Build();
  QWidget* BuildOnce();
  QWidget* BuildDaily();
  QWidget* BuildWeekly();
  QWidget* BuildMonthly();
  void UpdateState();

  TCronTrigger FBase;
  QStackedWidget* FPages = nullptr;
  QTimeEdit* FTime = nullptr;
  QDateEdit* FDate = nullptr;
  QLabel* FDateLabel = nullptr;
  QRadioButton* FEveryDay = nullptr;
  QCheckBox* FRepeat = nullptr;
  QSpinBox* FRepeatCount = nullptr;
  QComboBox* FRepeatUnit = nullptr;
  QRadioButton* FEveryNDays = nullptr;
  QSpinBox* FDays = nullptr;
  QSpinBox* FWeeks = nullptr;
  QCheckBox* FWeekdays[7] = {};
  QRadioButton* FByDay = nullptr;
  QSpinBox* FDay = nullptr;
  QRadioButton* FByWeek = nullptr;
  QComboBox* FWeek = nullptr;
  QComboBox* FWeekday = nullptr;
  QCheckBox* FMonths[12] = {};
  QLabel* FProblem = nullptr;
};
