/*
 * Serves sample rows to a table view with an extra leading column. data shifts each view column
 * back by one to index the row, and headerData shifts sections into FHeaders the same way. SetRows
 * resets the model; SetHeaders only relabels.
 */
#include "ui/convert/PreviewModel.h"

void TPreviewModel::SetRows(int sourceColumns, const TSampleRows& rows) {
  beginResetModel();
  FColumns = sourceColumns;
  FRows = rows;
  FHeaders.resize(FColumns);
  endResetModel();
}

void TPreviewModel::SetHeaders(const std::vector<std::string>& headers) {
  FHeaders.assign(FColumns, QString());
  for (int i = 0; i < FColumns && i < static_cast<int>(headers.size()); ++i)
    FHeaders[i] = QString::fromStdString(headers[i]);
  // Source column c is header section c + 1, hence the range 1..FColumns.
  if (FColumns > 0) emit headerDataChanged(Qt::Horizontal, 1, FColumns);
}

int TPreviewModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(FRows.size());
}

int TPreviewModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FColumns + 1; }

QVariant TPreviewModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  // Row numbers start at 1.
  if (index.column() == 0) return index.row() + 1;
  const TSampleRow& row = FRows[index.row()];
  const size_t column = static_cast<size_t>(index.column() - 1);
  // A row shorter than the column count shows empty cells.
  return column < row.size() ? QString::fromStdString(row[column]) : QString();
}

QVariant TPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return {};
  if (section == 0 || section > static_cast<int>(FHeaders.size())) return QString();
  return FHeaders[section - 1];
}
