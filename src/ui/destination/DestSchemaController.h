/*
 * Controller for the schema row of the table destination page. It casts the generic view and
 * options to their schema and table destination types.
 */
#pragma once
// The schema of the table destination (DestSchema).
#include "ui/wizard/DataConvertController.h"

class TDestSchemaView;
class TTableDestOptions;

class TDestSchemaController : public TDataConvertController {
 public:
  void InitUI() override;
  void LoadOptionsToView() override;
  void SaveViewToOptions() override;

  TDestSchemaView* SchemaView() const;
  TTableDestOptions* DestOptions() const;
};
