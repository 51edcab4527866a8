/*
 * Looks up each of the folder page's widgets on the given form by object name and stores it in the
 * matching package field, so the view can reach them directly.
 */
#include "ui/source/FolderChoiceUIPackage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "ui/wizard/FileNameEdit.h"

// Must run before a TFolderChoiceView is built on this package, because the view's constructor
// already dereferences these fields.
void TFolderChoiceUIPackage::BindControls(QWidget* form) {
  edtDataFolder = FindControl<TFileNameEdit>(form, "edtDataFolder");
  cbbFilter = FindControl<QComboBox>(form, "cbbFilter");
  chkRecursive = FindControl<QCheckBox>(form, "chkRecursive");
  btnPreview = FindControl<QPushButton>(form, "btnPreview");
  lblFileCount = FindControl<QLabel>(form, "lblFileCount");
  lblFirstFile = FindControl<QLabel>(form, "lblFirstFile");
  chkFileNameAsColumn = FindControl<QCheckBox>(form, "chkFileNameAsColumn");
  chkWithoutExt = FindControl<QCheckBox>(form, "chkWithoutExt");
  chkMoveFiles = FindControl<QCheckBox>(form, "chkMoveFiles");
  lblMoveToFolder = FindControl<QLabel>(form, "lblMoveToFolder");
  edtMoveToFolder = FindControl<TFileNameEdit>(form, "edtMoveToFolder");
  hintPreview = FindControl<QLabel>(form, "hintPreview");
}
