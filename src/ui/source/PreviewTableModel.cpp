/*
 * Serves header strings and rows of strings to Qt views as a flat table. SetData swaps both inside
 * a model reset, so attached views drop and reread everything. The header count gives the column
 * count, and cells past the end of a shorter row show as blank.
 */
#include "ui/source/PreviewTableModel.h"

void TPreviewTableModel::SetData(QStringList headers, std::vector<QStringList> rows) {
  beginResetModel();
  FHeaders = std::move(headers);
  FRows = std::move(rows);
  endResetModel();
}

int TPreviewTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(FRows.size());
}

int TPreviewTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FHeaders.size(); }

QVariant TPreviewTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) return {};
  const QStringList& row = FRows[static_cast<size_t>(index.row())];
  return index.column() < row.size() ? row[index.column()] : QString();
}

QVariant TPreviewTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  // Vertical headers number the rows from 1.
  if (orientation == Qt::Vertical) return section + 1;
  return section < FHeaders.size() ? FHeaders[section] : QVariant();
}
