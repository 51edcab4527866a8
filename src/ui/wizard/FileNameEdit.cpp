/*
 * Builds the compound edit and turns its use into two signals. Every text change goes out as
 * FileNameChanged. FileNameAccepted fires only when a typed name is confirmed or a name is chosen
 * by browsing, and only if it differs from the last accepted name.
 */
#include "ui/wizard/FileNameEdit.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include "ui/common/Prompts.h"

TFileNameEdit::TFileNameEdit(TPrompts& prompts, QWidget* parent) : TFileNameEdit(parent) { FPrompts = &prompts; }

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
  // Focus given to the widget goes to the line edit; the browse button is reached only by Tab.
  setFocusProxy(FEdit);
  connect(FEdit, &QLineEdit::textChanged, this, &TFileNameEdit::FileNameChanged);
  connect(FButton, &QToolButton::clicked, this, &TFileNameEdit::Browse);
  connect(FEdit, &QLineEdit::editingFinished, this, &TFileNameEdit::Accept);
}

QString TFileNameEdit::FileName() const { return FEdit->text(); }

void TFileNameEdit::SetFileName(const QString& name) {
  // Setting the same text is skipped, so textChanged, and with it FileNameChanged, fires only on a
  // real change.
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
  if (!FPrompts) return;
  const std::string start = FileName().toStdString();
  const std::string chosen =
      FFolderMode
          ? FPrompts->ChooseFolder(this, {}, start)
          : FPrompts->ChooseFile(
                this, TPrompts::TFileChoice{{}, FFilter.toStdString(), FDefaultExt.toStdString(), start, FSaveMode});
  // An empty result leaves the name unchanged.
  if (chosen.empty()) return;
  FEdit->setText(QString::fromStdString(chosen));
  Accept();
}
