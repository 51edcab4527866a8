#pragma once
// The columns map of the Target page: the grid and its select buttons.
#include "ui/wizard/UIPackage.h"

class QCheckBox;
class QPushButton;
class QTableView;

class TFieldMapUIPackage : public TUIPackage {
 public:
  void BindControls(QWidget* form) override;
  QCheckBox* cbMapColumns = nullptr;  // optional
  QTableView* grdFields = nullptr;
  QPushButton* btnSelectAll = nullptr;
  QPushButton* btnSelectNone = nullptr;
};
