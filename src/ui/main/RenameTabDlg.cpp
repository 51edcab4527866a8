/*
 * A modal form that shows a tab's current name beside an edit holding a copy of it. OK or Cancel
 * closes it, and NewName reads the edit afterwards.
 */
#include "ui/main/RenameTabDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

TRenameTabDlg::TRenameTabDlg(const QString& current, QWidget* parent) : QDialog(parent), FEdit(new QLineEdit(current)) {
  setObjectName("RenameTabDlg");
  setWindowTitle("Rename Tab Name");
  auto* form = new QFormLayout(this);
  auto* currentName = new QLabel(current);
  currentName->setObjectName("lblCurrentName");
  form->addRow("Current Tab name: ", currentName);
  FEdit->setObjectName("edtNewName");
  // Selected so that the first keystroke replaces the old name instead of adding to it.
  FEdit->selectAll();
  form->addRow("&New Tab name: ", FEdit);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  form->addRow(buttons);
  resize(360, sizeHint().height());
}

QString TRenameTabDlg::NewName() const { return FEdit->text(); }
