#pragma once
// The item map of an N-to-N set: the grid of the set's items and which of
// their columns it shows. A part that shows the same columns (the Convert
// page's grid) takes them as a TItemMapColumnsUser.
#include <string>
#include <vector>

#include "ui/wizard/UIPackage.h"

class QPushButton;
class QTableView;

// Which columns the item map grid shows; the N-to-N item map fills it.
class TItemMapColumnConfiguration {
 public:
  std::vector<std::string> Columns;
};

class TItemMapColumnsUser {
 public:
  virtual ~TItemMapColumnsUser() = default;
  virtual void SetItemMapColumns(TItemMapColumnConfiguration* columns) = 0;
};

class TItemMapUIPackage : public TUIPackage {
 public:
  void BindControls(QWidget* form) override;
  QTableView* grdTables = nullptr;
  QPushButton* btnSelectAll = nullptr;
  QPushButton* btnSelectNone = nullptr;
  TItemMapColumnConfiguration* ColumnConfiguration() { return &FColumns; }

 private:
  TItemMapColumnConfiguration FColumns;
};
