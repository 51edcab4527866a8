#pragma once
// The control packages of the Summary and Convert pages: rows select, misc,
// grid preview, output, execute and N-item execute.
#include <memory>
#include <string>
#include <vector>

#include "ui/wizard/ItemMapUIPackage.h"
#include "ui/wizard/UIPackage.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableView;
class TFileNameEdit;

class TConvertRowsSelectUIPackage : public TUIPackage {
 public:
  void BindControls(QWidget* form) override;
  QComboBox* cbbConvertRows = nullptr;
  QSpinBox* edtConvertRows = nullptr;
  QSpinBox* edtSkipRows = nullptr;
  QLabel* lblSkipRows = nullptr;
};

class TConvertMiscUIPackage : public TUIPackage {
 public:
  void BindControls(QWidget* form) override;
  QSpinBox* edtErrorsToAllow = nullptr;
  TFileNameEdit* edtLogFile = nullptr;
};

class TOutputUIPackage : public TUIPackage {
 public:
  void BindControls(QWidget* form) override;
  QProgressBar* pbConvert = nullptr;
  QLabel* lblMessage = nullptr;
  QLabel* lblNotify = nullptr;
  QLabel* lblPercent = nullptr;
  QPlainTextEdit* memOutput = nullptr;
};

class TConvertExecuteUIPackage : public TUIPackage {
 public:
  void BindControls(QWidget* form) override;
  TOutputUIPackage* Output() { return &FOutput; }
  QPushButton* btnView = nullptr;

 private:
  TOutputUIPackage FOutput;
};

// The progress of the whole set of files.
class TProgressBatchUIPackage : public TUIPackage {
 public:
  void BindControls(QWidget* form) override;
  QProgressBar* pbBatch = nullptr;
  QLabel* lblBatchMessage = nullptr;
  QLabel* lblBatchNotify = nullptr;
  QLabel* lblBatchPercent = nullptr;
};

// The items of an N-to-N set shown in a grid.
class TGridBatchUIPackage : public TUIPackage {
 public:
  void BindControls(QWidget* form) override;
  QTableView* grdTables = nullptr;
};

// Everything of the execute package, then the grid batch package when the
// page has grdTables, else the progress batch package.
class TNItemConvertExecuteUIPackage : public TConvertExecuteUIPackage, public TItemMapColumnsUser {
 public:
  void BindControls(QWidget* form) override;
  bool HasGrid() const { return FHasGrid; }
  TProgressBatchUIPackage* ProgressBatch() { return &FProgressBatch; }
  TGridBatchUIPackage* GridBatch() { return &FGridBatch; }
  void SetItemMapColumns(TItemMapColumnConfiguration* columns) override { FColumns = columns; }
  TItemMapColumnConfiguration* ItemMapColumns() const { return FColumns; }

 private:
  bool FHasGrid = false;
  TProgressBatchUIPackage FProgressBatch;
  TGridBatchUIPackage FGridBatch;
  TItemMapColumnConfiguration* FColumns = nullptr;
};

class TGridPreviewUIPackage : public TUIPackage {
 public:
  void BindControls(QWidget* form) override;
  QTableView* grdPreview = nullptr;
};
