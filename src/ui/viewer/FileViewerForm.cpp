/*
 * Builds a read-only viewer dialog: a code view chosen by the file's extension fills the window
 * edge to edge, and the file is read once and shown as UTF-8 text.
 */
#include "ui/viewer/FileViewerForm.h"

#include <Qsci/qsciscintilla.h>

#include <QFile>
#include <QFileInfo>
#include <QVBoxLayout>

#include "ui/widgets/CodeView.h"

TFileViewerForm::TFileViewerForm(const std::string& fileName, QWidget* parent) : QDialog(parent) {
  setObjectName("FileViewerForm");
  const QString path = QString::fromStdString(fileName);
  setWindowTitle(QFileInfo(path).absoluteFilePath());
  resize(800, 560);
  // Read-only, so Esc inside the view closes this dialog.
  FEditor = NewCodeView(this, LanguageOfFile(fileName), true);
  FEditor->setObjectName("memText");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FEditor);
  QFile file(path);
  // An unreadable file shows empty; the caption still names it.
  if (file.open(QIODevice::ReadOnly)) FEditor->setText(QString::fromUtf8(file.readAll()));
}
