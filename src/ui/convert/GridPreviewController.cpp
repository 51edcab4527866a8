/*
 * Shows the source's sample rows in the Summary grid under the names of the destination columns
 * they map to. Source columns outside the selection are hidden. InitUI attaches a TPreviewModel to
 * the page's grid and makes it read-only with whole-column selection. A load or source change
 * refills rows, headers and visibility, while a map change redoes only headers and visibility.
 * Source column i sits at grid column i + 1, and every method that touches the grid applies that
 * offset.
 */
#include "ui/convert/GridPreviewController.h"

#include <QHeaderView>
#include <QTableView>
#include <algorithm>

#include "engine/DestOptions.h"
#include "engine/SourceOptions.h"
#include "ui/convert/ConvertUIPackages.h"
#include "ui/convert/PreviewModel.h"

namespace {

// A source with nothing selected loads every column (as the run does).
bool IsSelected(const TSourceOptions& source, int column) {
  // An empty selection counts every column as selected.
  if (source.SelectedColumns.empty()) return true;
  return std::find(source.SelectedColumns.begin(), source.SelectedColumns.end(), column) !=
         source.SelectedColumns.end();
}

int SelectionPosition(const TSourceOptions& source, int column) {
  // With no selection, a column's position is its own index. Otherwise it is its index in
  // SelectedColumns, or -1 when the column is absent.
  if (source.SelectedColumns.empty()) return column;
  auto it = std::find(source.SelectedColumns.begin(), source.SelectedColumns.end(), column);
  return it == source.SelectedColumns.end() ? -1 : static_cast<int>(it - source.SelectedColumns.begin());
}

}  // namespace

void TGridPreviewController::InitUI() {
  auto* package = CastPackage<TGridPreviewUIPackage>(UIPackage());
  FGrid = package->grdPreview;
  FModel = new TPreviewModel(FGrid);
  FGrid->setModel(FModel);
  FGrid->verticalHeader()->hide();
  FGrid->setSelectionBehavior(QAbstractItemView::SelectColumns);
  FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

TSourceOptions* TGridPreviewController::Source() const { return dynamic_cast<TSourceOptions*>(Options()); }

std::vector<std::string> TGridPreviewController::Headers(const TSourceOptions& source,
                                                         const std::vector<std::string>& dest) {
  // Example: three source columns, selection {2, 0} and dest {"A", "B"} give headers "B", "" and
  // "A". Column 0 is at position 1 and gets "B", column 1 is not selected and stays empty, and
  // column 2 is at position 0 and gets "A".
  std::vector<std::string> headers(source.ColumnNames.size());
  for (int i = 0; i < static_cast<int>(headers.size()); ++i) {
    const int position = SelectionPosition(source, i);
    // A position beyond the destination list also leaves the header empty.
    if (position >= 0 && position < static_cast<int>(dest.size())) headers[i] = dest[position];
  }
  return headers;
}

void TGridPreviewController::ShowRows() {
  TSourceOptions* source = Source();
  if (!FModel || !source) return;
  // The model is given the source's column count alongside the sample rows.
  FModel->SetRows(static_cast<int>(source->ColumnNames.size()), source->SampleRows);
}

void TGridPreviewController::ShowHeaders() {
  TSourceOptions* source = Source();
  if (!FModel || !source) return;
  const std::vector<std::string> none;
  // Without destination options every header is empty.
  FModel->SetHeaders(Headers(*source, DestOptions() ? DestOptions()->DestColumnNames : none));
}

void TGridPreviewController::HideUnselected() {
  TSourceOptions* source = Source();
  if (!FGrid || !FModel || !source) return;
  for (int i = 0; i < FModel->SourceColumnCount(); ++i) FGrid->setColumnHidden(i + 1, !IsSelected(*source, i));
  FitWidths();
}

void TGridPreviewController::FitWidths() {
  FGrid->resizeColumnsToContents();
  for (int c = 0; c < FModel->columnCount(); ++c)
    if (FGrid->columnWidth(c) > kMaxColumnWidth) FGrid->setColumnWidth(c, kMaxColumnWidth);
}

void TGridPreviewController::LoadOptionsToView() {
  ShowRows();
  ShowHeaders();
  HideUnselected();
}

void TGridPreviewController::SourceChanged() {
  ShowRows();
  ShowHeaders();
  HideUnselected();
}

void TGridPreviewController::MapChanged() {
  // A map change leaves the sample rows alone; only names and visibility can differ.
  ShowHeaders();
  HideUnselected();
}

void TGridPreviewController::SelectColumn(int column) {
  // Out-of-range column numbers are ignored.
  if (!FGrid || !FModel || column < 0 || column >= FModel->SourceColumnCount()) return;
  FGrid->selectColumn(column + 1);
  // Scrolling needs a row to point at, so an empty grid only gets the selection.
  if (FModel->rowCount() > 0) FGrid->scrollTo(FModel->index(0, column + 1), QAbstractItemView::PositionAtTop);
}
