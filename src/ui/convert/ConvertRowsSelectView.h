#pragma once
// "Convert Rows": All, or Part with the rows to convert and to skip.
#include "ui/wizard/DataConvertView.h"

class QComboBox;
class QLabel;
class QSpinBox;
class TConvertRowsSelectOptions;
class TConvertRowsSelectUIPackage;

class TConvertRowsSelectView : public TDataConvertView {
  Q_OBJECT
 public:
  TConvertRowsSelectView(TPrompts& prompts, TConvertRowsSelectUIPackage& package);

  void SaveToOptions(TConvertRowsSelectOptions& options) const;
  void LoadFromOptions(const TConvertRowsSelectOptions& options);

 private:
  void ModeChanged();
  void ShowPart(bool part);

  QComboBox* FMode;
  QSpinBox* FRows;
  QSpinBox* FSkipRows;
  QLabel* FSkipLabel;
};
