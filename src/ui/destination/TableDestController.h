#pragma once
// The destination "Table" of the Target page: the schema and the table
// controllers, the pre-selection of the source's table and the view of the
// destination's data.
#include "ui/wizard/DestController.h"

class TDestSchemaController;
class TDestTableController;
class TTableDestOptions;

class TTableDestController : public TDestController {
 public:
  TTableDestController();
  ~TTableDestController() override;

  void SetOptions(TObject* options) override;
  void InitUIForSubControllers() override;
  void SourceChanged() override;
  void ViewData() override;

  TDestSchemaController* SchemaController() const { return FSchema.get(); }
  TDestTableController* TableController() const { return FTable.get(); }
  TTableDestOptions* DestOptions() const;

 private:
  std::unique_ptr<TDestSchemaController> FSchema;
  std::unique_ptr<TDestTableController> FTable;
};
