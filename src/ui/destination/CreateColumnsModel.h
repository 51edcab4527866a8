#pragma once
// The columns grid of "Create Table": name, type, default and the three
// marks per row, with the type the source detected for proposed rows.
#include <string>

#include "ui/destination/RowListModel.h"

struct TCreateColumnRow {
  std::string Name;
  std::string Type;
  std::string Default;
  bool NotNull = false;
  bool PrimaryKey = false;
  bool AutoIncrement = false;
  std::string DetectedType;  // empty for rows the user added
};

class TCreateColumnsModel : public TRowListModel<TCreateColumnRow> {
 public:
  enum TColumn { clmName, clmType, clmDefault, clmNotNull, clmPrimaryKey, clmAutoIncrement, kColumnCount };
  using TRow = TCreateColumnRow;

  explicit TCreateColumnsModel(QObject* parent = nullptr);

  // Every row gets the type; an empty type brings back the detected ones.
  void ApplyTypeMode(const std::string& type);

 protected:
  int CheckChanged(TRow& row, int column) override;
};
