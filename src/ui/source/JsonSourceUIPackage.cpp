/*
 * Finds the JSON source page's widgets on the form by object name and stores each one in its
 * package field.
 */
#include "ui/source/JsonSourceUIPackage.h"

#include <Qsci/qsciscintilla.h>

#include <QComboBox>
#include <QLabel>
#include <QTableView>
#include <QTreeWidget>

#include "ui/wizard/FileNameEdit.h"

void TJsonSourceUIPackage::BindControls(QWidget* form) {
  lblDataFile = FindControl<QLabel>(form, "lblDataFile");
  edtDataFile = FindControl<TFileNameEdit>(form, "edtDataFile");
  cbbShowAs = FindControl<QComboBox>(form, "cbbShowAs");
  edtFileContent = FindControl<QsciScintilla>(form, "edtFileContent");
  tvNodes = FindControl<QTreeWidget>(form, "tvNodes");
  cbbSubLevel = FindControl<QComboBox>(form, "cbbSubLevel");
  cbbRecordOn = FindControl<QComboBox>(form, "cbbRecordOn");
  cbbArrayDataMode = FindControl<QComboBox>(form, "cbbArrayDataMode");
  lblValueNode = FindControl<QLabel>(form, "lblValueNode");
  lblRows = FindControl<QLabel>(form, "lblRows");
  grdSheet = FindControl<QTableView>(form, "grdSheet");
  // Only the "SetType1To1" set type lets the user edit the data file; for any other type the edit
  // is disabled, which also makes the view's Validate skip its file checks.
  if (SetType() != "SetType1To1") edtDataFile->setEnabled(false);
}
