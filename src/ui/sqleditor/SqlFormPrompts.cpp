/*
 * Implements the prompt seam with Qt's standard modal dialogs, and each call blocks until the user
 * answers. A cancelled dialog comes back as an empty optional or an empty string, so callers tell
 * a cancel apart from an answer without any extra flag.
 */
#include "ui/sqleditor/SqlFormPrompts.h"

#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {
// Shared by the open and save dialogs, so both list only .sql files.
const QString kFilter = QStringLiteral("Sql file (*.sql)");
}

std::optional<QString> TSqlFormDialogs::MacroValue(QWidget* parent, const QString& name) {
  bool ok = false;
  const QString value =
      QInputDialog::getText(parent, "Set Value", "Enter value for \"" + name + "\"", QLineEdit::Normal, {}, &ok);
  // getText clears ok on cancel; an accepted empty text is still returned as a value, distinct
  // from the cancel.
  if (!ok) return std::nullopt;
  return value;
}

QString TSqlFormDialogs::OpenFileName(QWidget* parent) {
  return QFileDialog::getOpenFileName(parent, "Open Sql File", {}, kFilter);
}

QString TSqlFormDialogs::SaveFileName(QWidget* parent) {
  QFileDialog dialog(parent, "Save Sql", {}, kFilter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // A name typed without an extension gets ".sql" added by the dialog.
  dialog.setDefaultSuffix("sql");
  // An empty string on cancel, matching what getOpenFileName gives when cancelled.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

void TSqlFormDialogs::Message(QWidget* parent, const QString& text) {
  QMessageBox::information(parent, "Ferrolune", text);
}

std::optional<QFont> TSqlFormDialogs::ChooseFont(QWidget* parent, const QFont& current) {
  bool ok = false;
  const QFont font = QFontDialog::getFont(&ok, current, parent);
  if (!ok) return std::nullopt;
  return font;
}
