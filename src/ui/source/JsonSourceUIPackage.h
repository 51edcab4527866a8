#pragma once
// The controls of the JSON source page (a single file or the first file of
// a folder, whose file edit is then disabled).
#include "ui/wizard/SourceUIPackage.h"

class QComboBox;
class QLabel;
class QTableView;
class QTreeWidget;
class QsciScintilla;
class TFileNameEdit;

class TJsonSourceUIPackage : public TSourceUIPackage {
 public:
  void BindControls(QWidget* form) override;

  QLabel* lblDataFile = nullptr;
  TFileNameEdit* edtDataFile = nullptr;
  QComboBox* cbbShowAs = nullptr;
  QsciScintilla* edtFileContent = nullptr;
  QTreeWidget* tvNodes = nullptr;
  QComboBox* cbbSubLevel = nullptr;
  QComboBox* cbbRecordOn = nullptr;
  QComboBox* cbbArrayDataMode = nullptr;
  QLabel* lblValueNode = nullptr;
  QLabel* lblRows = nullptr;
  QTableView* grdSheet = nullptr;
};
