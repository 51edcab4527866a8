#pragma once
// The columns map of a table destination: fills the grid from the source's
// columns and the table's fields, maps them automatically, checks them and
// keeps them in the source and destination options.
#include <string>

#include "ui/wizard/FieldMapController.h"

class TTableDestOptions;
class TTableFieldMapView;

class TTableFieldMapController : public TFieldMapController {
 public:
  void InitUI() override;
  void SaveViewToOptions() override;
  void LoadOptionsToView() override;
  bool ValidateOptions() override;
  std::string DetectFormat(const std::string& tableField, int row) override;
  void FillSourceRows() override;
  void FillTableFields() override;
  void SetDestOptions(TDestOptions* dest) override;
  void SourceChanged() override;
  void DestChanged() override;

  TTableFieldMapView* MapView() const;
  TTableDestOptions* TableDestOptions() const { return FTableDest; }

 private:
  // The destination's fields as the database has them now.
  void RefreshTableStruct();
  void AutoMap();
  // The columns and sample rows of the file the source names now (always),
  // or only when none were read yet.
  void RefreshSourceColumns(bool always);

  TTableDestOptions* FTableDest = nullptr;
};
