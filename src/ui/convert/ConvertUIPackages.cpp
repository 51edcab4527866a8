/*
 * Each package's BindControls finds its controls on the form by object name; these are the names
 * OutputDlg and OutputAllDlg give their controls. The execute package binds its output sub-package
 * first and then btnView. The N-item package probes for grdTables and binds either the grid batch
 * package or the progress batch package, never both, so only the one chosen has its pointers set.
 */
#include "ui/convert/ConvertUIPackages.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

#include "ui/wizard/FileNameEdit.h"

void TConvertRowsSelectUIPackage::BindControls(QWidget* form) {
  cbbConvertRows = FindControl<QComboBox>(form, "cbbConvertRows");
  edtConvertRows = FindControl<QSpinBox>(form, "edtConvertRows");
  edtSkipRows = FindControl<QSpinBox>(form, "edtSkipRows");
  lblSkipRows = FindControl<QLabel>(form, "lblSkipRows");
}

void TConvertMiscUIPackage::BindControls(QWidget* form) {
  edtErrorsToAllow = FindControl<QSpinBox>(form, "edtErrorsToAllow");
  edtLogFile = FindControl<TFileNameEdit>(form, "edtLogFile");
}

void TOutputUIPackage::BindControls(QWidget* form) {
  pbConvert = FindControl<QProgressBar>(form, "pbConvert");
  lblMessage = FindControl<QLabel>(form, "lblMessage");
  lblNotify = FindControl<QLabel>(form, "lblNotify");
  lblPercent = FindControl<QLabel>(form, "lblPercent");
  memOutput = FindControl<QPlainTextEdit>(form, "memOutput");
}

void TConvertExecuteUIPackage::BindControls(QWidget* form) {
  FOutput.BindControls(form);
  btnView = FindControl<QPushButton>(form, "btnView");
}

void TProgressBatchUIPackage::BindControls(QWidget* form) {
  pbBatch = FindControl<QProgressBar>(form, "pbBatch");
  lblBatchMessage = FindControl<QLabel>(form, "lblBatchMessage");
  lblBatchNotify = FindControl<QLabel>(form, "lblBatchNotify");
  lblBatchPercent = FindControl<QLabel>(form, "lblBatchPercent");
}

void TGridBatchUIPackage::BindControls(QWidget* form) { grdTables = FindControl<QTableView>(form, "grdTables"); }

void TNItemConvertExecuteUIPackage::BindControls(QWidget* form) {
  TConvertExecuteUIPackage::BindControls(form);
  // With the extra false argument, a missing grdTables gives null here instead of binding
  // anything, and null selects the progress batch group.
  FHasGrid = FindControl<QTableView>(form, "grdTables", false) != nullptr;
  if (FHasGrid)
    FGridBatch.BindControls(form);
  else
    FProgressBatch.BindControls(form);
}

void TGridPreviewUIPackage::BindControls(QWidget* form) { grdPreview = FindControl<QTableView>(form, "grdPreview"); }
