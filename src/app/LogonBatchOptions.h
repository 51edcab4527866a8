#pragma once
// A batch script whose session file also carries the current logon, so the
// script needs no logon options on its command line.
#include "app/BatchOptions.h"

class TDBLogonOption;

class TLogonBatchOptions : public TBatchOptions {
 public:
  TDBLogonOption* SourceLogonOption = nullptr;  // not owned; absent in this program
  TDBLogonOption* DestLogonOption = nullptr;    // not owned

  bool Validate() override;
  void CreateFiles() override;
};
