#pragma once
// The folder page of the N-to-1 wizard: the folder, its filter and the
// switches of a folder source.
#include <string>

#include "ui/wizard/WizardDlg.h"

class TOpenFolderDlg : public TWizardDlg {
  Q_OBJECT
 public:
  // fileMask: the filter list, e.g. "*.json;*.dat;*.*" (the first selected).
  explicit TOpenFolderDlg(const std::string& fileMask, QWidget* parent = nullptr);
};
