/*
 * A flat table model over a vector of TRow for the index grid, with all three columns plain text
 * edited through EditRole. Rows are added, removed or replaced between the matching begin and end
 * calls so views stay in step.
 */
#include "ui/target/CreateIndexesModel.h"

namespace {
const char* const kHeaders[] = {"Index Name", "Columns", "Index Type"};
}

int TCreateIndexesModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(FRows.size());
}

int TCreateIndexesModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant TCreateIndexesModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  const TRow& row = FRows[index.row()];
  const int c = index.column();
  // Any column other than name or columns reads Kind.
  return QString::fromStdString(c == clmName ? row.Name : c == clmColumns ? row.Columns : row.Kind);
}

bool TCreateIndexesModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  TRow& row = FRows[index.row()];
  const int c = index.column();
  (c == clmName ? row.Name : c == clmColumns ? row.Columns : row.Kind) = value.toString().toStdString();
  emit dataChanged(index, index);
  return true;
}

Qt::ItemFlags TCreateIndexesModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // In read-only mode cells can still be selected but not edited.
  return FReadOnly ? f : f | Qt::ItemIsEditable;
}

QVariant TCreateIndexesModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  return section >= 0 && section < kColumnCount ? QVariant(kHeaders[section]) : QVariant();
}

void TCreateIndexesModel::SetRows(std::vector<TRow> rows) {
  beginResetModel();
  FRows = std::move(rows);
  endResetModel();
}

// at must lie in 0..rowCount; a new row starts with Kind "NON_UNIQUE".
void TCreateIndexesModel::InsertRow(int at) {
  beginInsertRows({}, at, at);
  FRows.insert(FRows.begin() + at, TRow());
  endInsertRows();
}

// r must name an existing row.
void TCreateIndexesModel::RemoveRow(int r) {
  beginRemoveRows({}, r, r);
  FRows.erase(FRows.begin() + r);
  endRemoveRows();
}
