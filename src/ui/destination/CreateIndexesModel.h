#pragma once
// The indexes grid of "Create Table": name, columns text and kind.
#include <string>

#include "ui/destination/RowListModel.h"

struct TCreateIndexRow {
  std::string Name;
  std::string Columns;
  std::string Kind = "NON_UNIQUE";  // or "UNIQUE"
};

class TCreateIndexesModel : public TRowListModel<TCreateIndexRow> {
 public:
  enum TColumn { clmName, clmColumns, clmKind, kColumnCount };
  using TRow = TCreateIndexRow;

  explicit TCreateIndexesModel(QObject* parent = nullptr)
      : TRowListModel({{"Index Name", &TRow::Name, nullptr},
                       {"Columns", &TRow::Columns, nullptr},
                       {"Index Type", &TRow::Kind, nullptr}},
                      parent) {}
};
