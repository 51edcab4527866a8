#pragma once
// The Target page: where the rows go (schema, table, load type, update key,
// an SQL script instead) and the columns map below.
#include "ui/wizard/WizardDlg.h"

class TSetTableDlg : public TWizardDlg {
  Q_OBJECT
 public:
  explicit TSetTableDlg(QWidget* parent = nullptr);
};
