/*
 * Builds the columns map view over a TFieldMapModel set on the grid, and wires Select All, Select
 * None and the optional map-columns box so that each edit ends in DoChange with the clicked
 * control as sender. Row queries read the model's map. Validate runs CheckFieldMap only while
 * columns are mapped; on a problem it focuses the grid, selects the row the problem names and
 * shows the message.
 */
#include "ui/destination/FieldMapView.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTableView>

#include "ui/common/Prompts.h"
#include "ui/destination/FieldMapModel.h"
#include "ui/destination/FieldMapRules.h"
#include "ui/destination/FieldMapUIPackage.h"

TFieldMapView::TFieldMapView(TPrompts& prompts, TFieldMapUIPackage& package)
    : TDataConvertView(prompts),
      FModel(new TFieldMapModel(package.grdFields)),
      FMapColumns(package.cbMapColumns),
      FGrid(package.grdFields) {
  FGrid->setModel(FModel);
  connect(package.btnSelectAll, &QPushButton::clicked, this, [this, button = package.btnSelectAll] {
    SetAllIncluded(true);
    DoChange(button);
  });
  connect(package.btnSelectNone, &QPushButton::clicked, this, [this, button = package.btnSelectNone] {
    SetAllIncluded(false);
    DoChange(button);
  });
  // Without the check box the page always maps columns (see MapColumns), so no click event is
  // registered.
  if (FMapColumns) {
    RegisterEvent(FMapColumns, "OnClick");
    connect(FMapColumns, &QCheckBox::clicked, this, [this] { DoChange(FMapColumns); });
  }
}

int TFieldMapView::RowCount() const { return FModel->Map().Count(); }

int TFieldMapView::SelectedRow() const {
  const QModelIndex current = FGrid->currentIndex();
  return current.isValid() ? current.row() : -1;
}

void TFieldMapView::SelectRow(int row) {
  const QModelIndex index = FModel->index(row, 0);
  FGrid->setCurrentIndex(index);
  FGrid->scrollTo(index);
}

// The change goes through the model's Edit, which sets the Include flag on every row of the map.
void TFieldMapView::SetAllIncluded(bool include) {
  FModel->Edit([include](TFieldMapRows& map) {
    for (TFieldMapRow& row : map.Rows) row.Include = include;
  });
}

std::vector<int> TFieldMapView::IncludedRows() const {
  std::vector<int> rows;
  for (int i = 0; i < RowCount(); ++i)
    if (FModel->Map().Rows[i].Include) rows.push_back(i);
  return rows;
}

bool TFieldMapView::MapColumns() const { return !FMapColumns || FMapColumns->isChecked(); }

void TFieldMapView::SetMapColumns(bool map) {
  if (FMapColumns) FMapColumns->setChecked(map);
}

// A problem with Row -1 still shows its message, but it leaves the grid's selection as it is.
bool TFieldMapView::Validate() {
  if (!MapColumns()) return true;
  const TFieldMapProblem problem = CheckFieldMap(FModel->Map());
  if (!problem.Failed()) return true;
  FGrid->setFocus();
  if (problem.Row >= 0) SelectRow(problem.Row);
  Prompts().Inform(FGrid->window(), problem.Message);
  return false;
}
