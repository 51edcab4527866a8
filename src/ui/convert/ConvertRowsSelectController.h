#pragma once
// Moves "Convert Rows" between the Summary page and the rows-select options.
#include "ui/wizard/DataConvertController.h"

class TConvertRowsSelectController : public TDataConvertController {
 public:
  void InitUI() override;
  void SaveViewToOptions() override;
  void LoadOptionsToView() override;
};
