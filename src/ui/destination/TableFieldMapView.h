#pragma once
// The columns map of a table destination: "Table Field" is a pick list of
// the table's fields, "Date/Number Format" an editable list of formats.
#include <functional>
#include <string>
#include <vector>

#include "ui/destination/FieldMapView.h"

class TTableFieldMapView : public TFieldMapView {
  Q_OBJECT
 public:
  TTableFieldMapView(TPrompts& prompts, TFieldMapUIPackage& package);

  std::string GetTableField(int row) const override;
  void SetTableField(int row, const std::string& name) override;
  void SetFieldItems(const std::vector<std::string>& names);
  // An empty list hides the format column and gives its width to the
  // File Column and Table Field columns.
  void SetFormats(const std::vector<std::string>& formats);

  // The user picked a table field in a row.
  std::function<void(int row, const std::string& name)> OnTableFieldPicked;
};
