#include "ui/wizard/FileNameEdit.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

TFileNameEdit::TFileNameEdit(QWidget* parent)
    : QWidget(parent), FEdit(new QLineEdit(this)), FButton(new QToolButton(this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(FEdit, 1);
  layout->addWidget(FButton);
  FButton->setText("...");
  FButton->setToolTip("Browse");
  FButton->setAccessibleName("Browse");
  FButton->setFocusPolicy(Qt::TabFocus);
  setFocusProxy(FEdit);
  connect(FEdit, &QLineEdit::textChanged, this, &TFileNameEdit::FileNameChanged);
  connect(FButton, &QToolButton::clicked, this, &TFileNameEdit::Browse);
  connect(FEdit, &QLineEdit::editingFinished, this, &TFileNameEdit::Accept);
}

QString TFileNameEdit::FileName() const { return FEdit->text(); }

void TFileNameEdit::SetFileName(const QString& name) {
  if (FEdit->text() != name) FEdit->setText(name);
  // A name set from outside counts as accepted: leaving the edit later
  // does not load it again.
  FAccepted = name;
}

void TFileNameEdit::Accept() {
  if (FEdit->text() == FAccepted) return;
  FAccepted = FEdit->text();
  emit FileNameAccepted(FAccepted);
}

void TFileNameEdit::SetTypingAllowed(bool allowed) { FEdit->setReadOnly(!allowed); }

void TFileNameEdit::Browse() {
  QString start = FileName();
  QString chosen;
  if (FFolderMode) {
    chosen = QFileDialog::getExistingDirectory(this, QString(), start);
  } else if (FSaveMode) {
    QFileDialog dialog(this, QString(), start, FFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (!FDefaultExt.isEmpty()) dialog.setDefaultSuffix(FDefaultExt);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
      chosen = dialog.selectedFiles().first();
  } else {
    chosen = QFileDialog::getOpenFileName(this, QString(), start, FFilter);
  }
  if (chosen.isEmpty()) return;
  FEdit->setText(chosen);
  Accept();
}
