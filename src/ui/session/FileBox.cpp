/*
 * A line edit with a "..." button: typing or browsing sets the name, and each edit is passed on as
 * the widget's own textChanged signal.
 */
#include "ui/session/FileBox.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace {

// "Text (*.a)|*.a|Other (*.b)|*.b" to Qt's "Text (*.a);;Other (*.b)".
QString QtFilter(const QString& filter) {
  // A filter without '|' is already in Qt's form and is returned unchanged.
  if (!filter.contains('|')) return filter;
  const QStringList parts = filter.split('|');
  QStringList names;
  // Only the even parts are kept: "Text (*.a)|*.a|Other (*.b)|*.b" splits into four parts, and
  // parts 0 and 2 are joined with ";;".
  for (int i = 0; i < parts.size(); i += 2) names << parts[i];
  return names.join(";;");
}

}  // namespace

TFileBox::TFileBox(const QString& objectName, const QString& filter, const QString& defaultExt, QWidget* parent)
    : QWidget(parent),
      FEdit(new QLineEdit(this)),
      FBrowse(new QToolButton(this)),
      FFilter(QtFilter(filter)),
      FDefaultExt(defaultExt) {
  setObjectName(objectName);
  FBrowse->setText("...");
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(FEdit, 1);
  layout->addWidget(FBrowse);
  // Focus given to the widget goes to the line edit.
  setFocusProxy(FEdit);
  connect(FEdit, &QLineEdit::textChanged, this, &TFileBox::textChanged);
  connect(FBrowse, &QToolButton::clicked, this, &TFileBox::Browse);
}

QString TFileBox::text() const { return FEdit->text(); }

void TFileBox::setText(const QString& text) { FEdit->setText(text); }

void TFileBox::setTypingAllowed(bool allowed) { FEdit->setReadOnly(!allowed); }

void TFileBox::Browse() {
  // Starts in the folder of the current name; with an empty name this is the absolute path of the
  // current folder.
  QFileDialog dialog(this, QString(), QFileInfo(text()).absolutePath(), FFilter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // A save dialog that does not ask about overwriting, since the name is only being chosen here.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (!FDefaultExt.isEmpty()) dialog.setDefaultSuffix(FDefaultExt);
  if (!text().isEmpty()) dialog.selectFile(text());
  // Cancelling, or accepting with no file, leaves the name as it was.
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) setText(dialog.selectedFiles().first());
}
