/*
 * Table model for the columns map grid, reading and writing the TFieldMapRows it holds. Include
 * works only through check states, and File Column is read-only. Table Field is stored as an index
 * into the field names, so it is shown and set through the map's name lookup. Changes made in code
 * go through Edit, which resets the whole grid.
 */
#include "ui/destination/FieldMapModel.h"

namespace {
const char* const kHeaders[] = {"Include", "File Column", "Table Field", "Date/Number Format", "NULLIF"};
}

// Flat table: only the invisible root has rows and columns.
int TFieldMapModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FMap.Count(); }

int TFieldMapModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant TFieldMapModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int r = index.row();
  // The row is not range-checked, so the index must come from this model.
  const TFieldMapRow& row = FMap.Rows[r];
  // Include shows only a check box, never text.
  if (index.column() == clmInclude)
    return role == Qt::CheckStateRole ? QVariant(row.Include ? Qt::Checked : Qt::Unchecked) : QVariant();
  // A long format or NULLIF text is cut in its cell; the tool tip shows it whole.
  if (role == Qt::ToolTipRole && (index.column() == clmDataFormat || index.column() == clmNullIf)) {
    const std::string& text = index.column() == clmDataFormat ? row.Format : row.NullIf;
    return text.empty() ? QVariant() : QVariant(QString::fromStdString(text));
  }
  // Any other role, such as decoration, gives no data.
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  switch (index.column()) {
    case clmFileData:
      return QString::fromStdString(row.FileColumn);
    case clmFieldName:
      return QString::fromStdString(FMap.TableField(r));
    case clmDataFormat:
      return QString::fromStdString(row.Format);
    default:
      return QString::fromStdString(row.NullIf);
  }
}

bool TFieldMapModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid()) return false;
  const int r = index.row();
  TFieldMapRow& row = FMap.Rows[r];
  if (index.column() == clmInclude) {
    if (role != Qt::CheckStateRole) return false;
    // The check state arrives as an int. Only Checked counts, so a partial check means not
    // included.
    row.Include = value.toInt() == Qt::Checked;
  } else if (role != Qt::EditRole || index.column() == clmFileData) {
    return false;
  } else if (index.column() == clmFieldName) {
    // The name is looked up ignoring case. A name that is not among the fields stores -1, and the
    // cell then shows empty.
    FMap.SetTableField(r, value.toString().toStdString());
    emit dataChanged(index, index);
    // Carries the field's stored spelling, e.g. typing "id" against field "ID" reports "ID". A
    // name not found is reported as empty.
    emit TableFieldPicked(r, QString::fromStdString(FMap.TableField(r)));
    return true;
  } else {
    (index.column() == clmDataFormat ? row.Format : row.NullIf) = value.toString().toStdString();
  }
  emit dataChanged(index, index);
  return true;
}

Qt::ItemFlags TFieldMapModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  const Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (index.column() == clmInclude) return f | Qt::ItemIsUserCheckable;
  return index.column() == clmFileData ? f : f | Qt::ItemIsEditable;
}

QVariant TFieldMapModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  // Rows are numbered from 1.
  if (orientation == Qt::Vertical) return section + 1;
  return section >= 0 && section < kColumnCount ? QVariant(kHeaders[section]) : QVariant();
}

void TFieldMapModel::Edit(const std::function<void(TFieldMapRows&)>& change) {
  // A full reset rather than per-cell signals, because the change may add or drop rows or replace
  // the field names.
  beginResetModel();
  change(FMap);
  endResetModel();
}

QStringList TFieldMapModel::FieldNames() const {
  QStringList names;
  for (const std::string& n : FMap.FieldNames()) names << QString::fromStdString(n);
  return names;
}
