#pragma once
// The columns map grid with Select All / Select None: one row per source
// column. Subclasses say how a row's table field is shown and picked.
#include <string>
#include <vector>

#include "ui/wizard/DataConvertView.h"

class QCheckBox;
class QPushButton;
class QTableView;
class TFieldMapModel;
class TFieldMapUIPackage;

class TFieldMapView : public TDataConvertView {
  Q_OBJECT
 public:
  TFieldMapView(TPrompts& prompts, TFieldMapUIPackage& package);

  bool Validate() override;
  virtual void FormatListChanged() {}
  virtual std::string GetTableField(int row) const = 0;
  virtual void SetTableField(int row, const std::string& name) = 0;
  virtual bool GetKey(int /*row*/) const { return false; }
  virtual void SetKey(int /*row*/, bool /*key*/) {}

  int RowCount() const;
  int SelectedRow() const;
  void SelectRow(int row);
  void SetAllIncluded(bool include);
  std::vector<int> IncludedRows() const;
  // True when the page has no map-columns check box.
  bool MapColumns() const;
  void SetMapColumns(bool map);
  bool HasMapColumnsBox() const { return FMapColumns != nullptr; }

  TFieldMapModel& Model() const { return *FModel; }
  QTableView* Grid() const { return FGrid; }

 protected:
  TFieldMapModel* FModel;
  QCheckBox* FMapColumns;
  QTableView* FGrid;
};
