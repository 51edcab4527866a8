/*
 * Splits the upper controls into a schema package and a table package, so that each sub-controller
 * is initialised with only its own part. TTableDestUIPackage owns both by value and hands out
 * pointers to them. The pointers stay null until BindControls runs, and the optional ones may
 * still be null after it.
 */
#pragma once
// The controls of the Target page's upper half: the schema part and the
// table part, bound by name.
#include "ui/wizard/UIPackage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QTableView;
class QToolButton;
class QPushButton;
class TFileNameEdit;

class TDestSchemaUIPackage : public TUIPackage {
 public:
  void BindControls(QWidget* form) override;
  QLabel* lblDestSchema = nullptr;
  QComboBox* cbbDestSchema = nullptr;
  QTableView* grdTableList = nullptr;  // optional
};

class TDestTableUIPackage : public TUIPackage {
 public:
  void BindControls(QWidget* form) override;
  QComboBox* cbbDestTable = nullptr;
  QToolButton* btnNewTable = nullptr;
  QToolButton* btnRefreshTables = nullptr;
  QComboBox* cbbLoadType = nullptr;
  QLabel* lblUpdateKey = nullptr;
  QComboBox* cbbUpdateKey = nullptr;
  QCheckBox* chkSaveToSql = nullptr;
  TFileNameEdit* edtSqlFile = nullptr;
  QComboBox* cbbEncoding = nullptr;
  QPushButton* btnShowTableData = nullptr;   // optional
  QPushButton* btnShowTableCount = nullptr;  // optional
  QLabel* lblChildTables = nullptr;          // optional
};

class TTableDestUIPackage : public TUIPackage {
 public:
  void BindControls(QWidget* form) override;
  // These point into this package, so they are valid only while the package lives.
  TDestSchemaUIPackage* SchemaPart() { return &FSchema; }
  TDestTableUIPackage* TablePart() { return &FTable; }

 private:
  TDestSchemaUIPackage FSchema;
  TDestTableUIPackage FTable;
};
