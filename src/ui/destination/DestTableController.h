#pragma once
// The table, load type, update key and SQL script file of the table
// destination.
#include "ui/wizard/DataConvertController.h"

class TDestTableView;
class TTableDestOptions;

class TDestTableController : public TDataConvertController {
 public:
  void InitUI() override;
  void LoadOptionsToView() override;
  void SaveViewToOptions() override;

  TDestTableView* TableView() const;
  TTableDestOptions* DestOptions() const;
};
