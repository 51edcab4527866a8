/*
 * A flat table model over a vector of TRow. The first three columns are text edited through
 * EditRole, and the last three are check boxes set through CheckStateRole only. SetRows, InsertRow
 * and RemoveRow change the vector between the matching begin and end calls, so attached views stay
 * in step. ApplyTypeMode rewrites the type of every row at once, and FReadOnly removes the edit
 * and check flags.
 */
#include "ui/target/CreateColumnsModel.h"

namespace {
const char* const kHeaders[] = {"Field Name", "Data Type", "Default ", "Not Null", "Primary Key", "Auto Increament"};

// Rests on the enum order: the three marks follow the three text columns, so the marks must stay
// the last columns.
bool IsCheckColumn(int column) { return column >= TCreateColumnsModel::clmNotNull; }
}  // namespace

int TCreateColumnsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(FRows.size());
}

int TCreateColumnsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant TCreateColumnsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const TRow& row = FRows[index.row()];
  const int c = index.column();
  // Check columns answer only CheckStateRole, so no text is shown in them.
  if (IsCheckColumn(c)) {
    if (role != Qt::CheckStateRole) return {};
    const bool on = c == clmNotNull ? row.NotNull : c == clmPrimaryKey ? row.PrimaryKey : row.AutoIncrement;
    return on ? Qt::Checked : Qt::Unchecked;
  }
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  const std::string& text = c == clmName ? row.Name : c == clmType ? row.Type : row.Default;
  return QString::fromStdString(text);
}

bool TCreateColumnsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid()) return false;
  TRow& row = FRows[index.row()];
  const int c = index.column();
  if (IsCheckColumn(c)) {
    if (role != Qt::CheckStateRole) return false;
    // Anything but Qt::Checked, a partial check included, counts as off.
    const bool on = value.toInt() == Qt::Checked;
    if (c == clmNotNull) {
      row.NotNull = on;
      // A key or an auto-increment column cannot take NULL.
      if (!on) row.PrimaryKey = row.AutoIncrement = false;
      // Clearing Not Null can clear the two marks to its right, so the change reported runs from
      // this cell through clmAutoIncrement.
      emit dataChanged(index, this->index(index.row(), clmAutoIncrement));
      return true;
    }
    (c == clmPrimaryKey ? row.PrimaryKey : row.AutoIncrement) = on;
  } else {
    if (role != Qt::EditRole) return false;
    (c == clmName ? row.Name : c == clmType ? row.Type : row.Default) = value.toString().toStdString();
  }
  emit dataChanged(index, index);
  return true;
}

Qt::ItemFlags TCreateColumnsModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (FReadOnly) return f;
  return f | (IsCheckColumn(index.column()) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

QVariant TCreateColumnsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  // Only horizontal sections are looked up in kHeaders; vertical headers number rows from 1.
  return section >= 0 && section < kColumnCount ? QVariant(kHeaders[section]) : QVariant();
}

void TCreateColumnsModel::SetRows(std::vector<TRow> rows) {
  beginResetModel();
  FRows = std::move(rows);
  endResetModel();
}

// at must lie in 0..rowCount; the new row has empty texts, all marks off and no DetectedType.
void TCreateColumnsModel::InsertRow(int at) {
  beginInsertRows({}, at, at);
  FRows.insert(FRows.begin() + at, TRow());
  endInsertRows();
}

void TCreateColumnsModel::RemoveRow(int r) {
  beginRemoveRows({}, r, r);
  FRows.erase(FRows.begin() + r);
  endRemoveRows();
}

void TCreateColumnsModel::ApplyTypeMode(const std::string& type) {
  if (FRows.empty()) return;
  for (TRow& row : FRows) row.Type = type.empty() ? row.DetectedType : type;
  // One change covers the type column of every row; the empty check above keeps the last row from
  // being -1.
  emit dataChanged(index(0, clmType), index(static_cast<int>(FRows.size()) - 1, clmType));
}
