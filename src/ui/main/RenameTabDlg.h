#pragma once
// "Rename Tab Name": the current name and an edit prefilled with it.
#include <QDialog>

class QLineEdit;

class TRenameTabDlg : public QDialog {
  Q_OBJECT
 public:
  TRenameTabDlg(const QString& current, QWidget* parent = nullptr);
  QString NewName() const;
  QLineEdit* NameEdit() const { return FEdit; }

 private:
  QLineEdit* FEdit;
};
