/*
 * Specializes the columns map for a database table. The field name and date format columns edit
 * through combo delegates that are given the model's field names and formats, and a picked table
 * field is passed on through OnTableFieldPicked. SetFormats hides the format column when there are
 * no formats and gives its width to the file data and field name columns.
 */
#include "ui/destination/TableFieldMapView.h"

#include <QHeaderView>
#include <QTableView>

#include "ui/destination/ComboDelegate.h"
#include "ui/destination/FieldMapModel.h"
#include "ui/widgets/GridLook.h"

namespace {
const int kFormatWidth = 130;
}

TTableFieldMapView::TTableFieldMapView(TPrompts& prompts, TFieldMapUIPackage& package)
    : TFieldMapView(prompts, package) {
  FGrid->setItemDelegateForColumn(TFieldMapModel::clmFieldName,
                                  new TComboDelegate([m = FModel] { return m->FieldNames(); }, false, FGrid));
  FGrid->setItemDelegateForColumn(TFieldMapModel::clmDataFormat,
                                  new TComboDelegate([m = FModel] { return m->Formats(); }, true, FGrid));
  FGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                         QAbstractItemView::EditKeyPressed);
  FGrid->setColumnWidth(TFieldMapModel::clmInclude, 55);
  FGrid->setColumnWidth(TFieldMapModel::clmFileData, 140);
  FGrid->setColumnWidth(TFieldMapModel::clmFieldName, 140);
  FGrid->setColumnWidth(TFieldMapModel::clmDataFormat, kFormatWidth);
  FGrid->horizontalHeader()->setStretchLastSection(true);
  KeepHeadersWhole(FGrid);
  // The page asks for room for every column, so that no header starts cut.
  FGrid->setMinimumWidth(FGrid->horizontalHeader()->length() + FGrid->verticalHeader()->sizeHint().width() +
                         2 * FGrid->frameWidth() + 2);
  // The model's signal carries a QString; it is forwarded only when a handler is set.
  connect(FModel, &TFieldMapModel::TableFieldPicked, this, [this](int row, const QString& name) {
    if (OnTableFieldPicked) OnTableFieldPicked(row, name.toStdString());
  });
}

std::string TTableFieldMapView::GetTableField(int row) const { return FModel->Map().TableField(row); }

void TTableFieldMapView::SetTableField(int row, const std::string& name) {
  FModel->Edit([&](TFieldMapRows& map) { map.SetTableField(row, name); });
}

void TTableFieldMapView::SetFieldItems(const std::vector<std::string>& names) {
  FModel->Edit([&](TFieldMapRows& map) { map.SetFieldNames(names); });
}

void TTableFieldMapView::SetFormats(const std::vector<std::string>& formats) {
  QStringList list;
  for (const std::string& f : formats) list << QString::fromStdString(f);
  FModel->SetFormats(list);
  const bool hide = list.isEmpty();
  // Nothing changes when the column is already in the wanted state, so the widths are never
  // shifted twice.
  if (hide == FGrid->isColumnHidden(TFieldMapModel::clmDataFormat)) return;
  // Half the format width, rounded up, goes to each of the two columns: 130 gives 65 each, added
  // when the column hides and taken back when it shows.
  const int half = (kFormatWidth + 1) / 2 * (hide ? 1 : -1);
  FGrid->setColumnHidden(TFieldMapModel::clmDataFormat, hide);
  for (int c : {TFieldMapModel::clmFileData, TFieldMapModel::clmFieldName})
    FGrid->setColumnWidth(c, FGrid->columnWidth(c) + half);
  KeepHeadersWhole(FGrid);
  FormatListChanged();
}
