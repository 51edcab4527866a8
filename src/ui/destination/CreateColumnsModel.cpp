/*
 * Binds the grid's six columns to text or checkbox members of TCreateColumnRow. It also keeps the
 * marks consistent and sets the type column from the field type mode.
 */
#include "ui/destination/CreateColumnsModel.h"

TCreateColumnsModel::TCreateColumnsModel(QObject* parent)
    : TRowListModel({{"Field Name", &TRow::Name, nullptr},
                     {"Data Type", &TRow::Type, nullptr},
                     {"Default ", &TRow::Default, nullptr},
                     {"Not Null", nullptr, &TRow::NotNull},
                     {"Primary Key", nullptr, &TRow::PrimaryKey},
                     {"Auto Increament", nullptr, &TRow::AutoIncrement}},
                    parent) {}

int TCreateColumnsModel::CheckChanged(TRow& row, int column) {
  if (column != clmNotNull) return column;
  // A key or an auto-increment column cannot take NULL.
  if (!row.NotNull) row.PrimaryKey = row.AutoIncrement = false;
  // clmAutoIncrement is the furthest column this change can alter.
  return clmAutoIncrement;
}

void TCreateColumnsModel::ApplyTypeMode(const std::string& type) {
  // With no rows there is no valid last index to report.
  if (FRows.empty()) return;
  for (TRow& row : FRows) row.Type = type.empty() ? row.DetectedType : type;
  emit dataChanged(index(0, clmType), index(static_cast<int>(FRows.size()) - 1, clmType));
}
