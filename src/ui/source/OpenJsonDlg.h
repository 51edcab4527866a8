#pragma once
// The JSON source page: the file, its tree or text, the record settings
// and the preview grid. Serves the single file of the 1-to-1 wizard and
// the first file of a folder.
#include "ui/wizard/WizardDlg.h"

class TOpenJsonDlg : public TWizardDlg {
  Q_OBJECT
 public:
  explicit TOpenJsonDlg(QWidget* parent = nullptr);
};
