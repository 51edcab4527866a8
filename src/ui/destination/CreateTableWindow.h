#pragma once
// The window's side of table creation: the "Create Table" dialog filled
// with the command's proposals and shown modally.
#include "sqlite/CreateTableDialog.h"

class QWidget;
class TCreateTableDlg;
class TPrompts;

class TCreateTableWindow : public TCreateTableDialog {
 public:
  TCreateTableWindow(QWidget* parent, TPrompts& prompts) : FParent(parent), FPrompts(prompts) {}

  bool Run(TCreateTableCommand& command) override;

 protected:
  // Shows the filled dialog; tests answer it without a modal loop.
  virtual void Show(TCreateTableDlg& dialog);

 private:
  QWidget* FParent;
  TPrompts& FPrompts;
};
