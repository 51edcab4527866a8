/*
 * The pointers start null and are set only by BindControls, while TFolderChoiceView uses them from
 * its constructor onward, so binding must come first.
 */
#pragma once
// The controls of the folder page.
#include "ui/wizard/UIPackage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TFileNameEdit;

class TFolderChoiceUIPackage : public TUIPackage {
 public:
  void BindControls(QWidget* form) override;

  // Both folder edits are TFileNameEdit, whose separate changed and accepted signals the view
  // handles differently.
  TFileNameEdit* edtDataFolder = nullptr;
  QComboBox* cbbFilter = nullptr;
  QCheckBox* chkRecursive = nullptr;
  QPushButton* btnPreview = nullptr;
  QLabel* lblFileCount = nullptr;
  QLabel* lblFirstFile = nullptr;
  QCheckBox* chkFileNameAsColumn = nullptr;
  QCheckBox* chkWithoutExt = nullptr;
  QCheckBox* chkMoveFiles = nullptr;
  QLabel* lblMoveToFolder = nullptr;
  TFileNameEdit* edtMoveToFolder = nullptr;
  QLabel* hintPreview = nullptr;
};
