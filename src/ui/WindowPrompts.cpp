/*
 * Implements the prompts with Qt: blocking message, input, font and file dialogs, one non-blocking
 * question box, and the program's report, SQL and file-viewer windows. Filters of the form
 * "description|patterns" pass through QtFileFilter before a dialog sees them, and names from
 * OpenFileName and SaveFileName get the default extension through WithDefaultExt. Errors go to
 * ReportWindowException, which logs them and shows the report window, or hands them to the
 * application's handler outside window mode.
 */
#include "ui/WindowPrompts.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QUrl>

#include "infra/StrUtil.h"
#include "ui/WindowApp.h"
#include "ui/destination/SqlMessageForm.h"
#include "ui/report/ExceptionReportLauncher.h"
#include "ui/sqleditor/SqlEditorLauncher.h"
#include "ui/viewer/FileViewerLauncher.h"
#include "ui/widgets/AppIcons.h"

namespace {

QString QText(const std::string& s) { return QString::fromStdString(s); }

// A file name typed without extension gets the default one, as the
// platform's dialogs did.
std::string WithDefaultExt(const QString& name, const std::string& defaultExt) {
  // A cancelled dialog returns an empty name, which stays empty instead of becoming ".csv".
  if (name.isEmpty()) return {};
  // Only a missing suffix is filled: "report" with "csv" becomes "report.csv", while "report.txt"
  // is kept.
  if (!defaultExt.empty() && QFileInfo(name).suffix().isEmpty()) return (name + "." + QText(defaultExt)).toStdString();
  return name.toStdString();
}

}  // namespace

void TWindowPrompts::Show(QWidget* parent, TKind kind, const std::string& title, const std::string& text) {
  switch (kind) {
    case TKind::Information:
      QMessageBox::information(parent, QText(title), QText(text));
      break;
    case TKind::Warning:
      QMessageBox::warning(parent, QText(title), QText(text));
      break;
    case TKind::Critical:
      QMessageBox::critical(parent, QText(title), QText(text));
      break;
  }
}

bool TWindowPrompts::Ask(QWidget* parent, TQuestion question, const std::string& text) {
  switch (question) {
    case TQuestion::OkCancel:
      // OK is the default button, so Enter confirms.
      return QMessageBox::question(parent, kTitle, QText(text), QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) ==
             QMessageBox::Ok;
    case TQuestion::YesNo:
      return QMessageBox::question(parent, kTitle, QText(text), QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    // No is the default, so Enter declines the warning.
    case TQuestion::WarnYesNo:
      return QMessageBox::warning(parent, "Confirm", QText(text), QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
             QMessageBox::Yes;
  }
  // Reached only for a value outside the three questions.
  return false;
}

QWidget* TWindowPrompts::AskLater(QWidget* parent, const std::string& text, std::function<void(bool)> answered) {
  // The box belongs to the top-level window of parent; with no parent it stands alone.
  auto* box = new QMessageBox(QMessageBox::Question, kTitle, QText(text), QMessageBox::Yes | QMessageBox::No,
                              parent ? parent->window() : nullptr);
  box->setAttribute(Qt::WA_DeleteOnClose);
  // The box is the connection's context, so a caller who deletes it to withdraw the question also
  // drops the callback, and answered is never called.
  QObject::connect(box, &QMessageBox::finished, box, [box, answered = std::move(answered)](int) {
    // Yes only when the Yes button was clicked; No, Escape or closing the box give false.
    answered(box->clickedButton() == box->button(QMessageBox::Yes));
  });
  // open() shows the box window-modal and returns at once, unlike exec(); WA_DeleteOnClose frees
  // it after the answer.
  box->open();
  return box;
}

bool TWindowPrompts::AskText(QWidget* parent, const std::string& title, const std::string& label, std::string& value) {
  bool ok = false;
  // value is both the suggested text and, only when accepted, the result.
  const QString text = QInputDialog::getText(parent, QText(title), QText(label), QLineEdit::Normal, QText(value), &ok);
  if (ok) value = text.toStdString();
  return ok;
}

std::string TWindowPrompts::OpenFileName(QWidget* parent, const std::string& title, const std::string& filter,
                                         const std::string& defaultExt) {
  return WithDefaultExt(QFileDialog::getOpenFileName(parent, QText(title), {}, QText(QtFileFilter(filter))), defaultExt);
}

std::string TWindowPrompts::SaveFileName(QWidget* parent, const std::string& title, const std::string& filter,
                                         const std::string& defaultExt) {
  return WithDefaultExt(QFileDialog::getSaveFileName(parent, QText(title), {}, QText(QtFileFilter(filter))), defaultExt);
}

std::string TWindowPrompts::ChooseFolder(QWidget* parent, const std::string& title, const std::string& start) {
  return QFileDialog::getExistingDirectory(parent, QText(title), QText(start)).toStdString();
}

std::string TWindowPrompts::ChooseFile(QWidget* parent, const TFileChoice& choice) {
  if (!choice.Save)
    return QFileDialog::getOpenFileName(parent, QText(choice.Title), QText(choice.Start), QText(choice.QtFilter))
        .toStdString();
  QFileDialog dialog(parent, QText(choice.Title), QText(choice.Start), QText(choice.QtFilter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // Saving uses a dialog object so that Qt itself appends DefaultExt to a name typed without one.
  if (!choice.DefaultExt.empty()) dialog.setDefaultSuffix(QText(choice.DefaultExt));
  // Cancelled, or accepted with nothing selected, gives an empty name.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first().toStdString();
}

bool TWindowPrompts::ChooseFont(QWidget* parent, QFont& font) {
  bool ok = false;
  // The current font is preselected; on cancel it is left as it was.
  const QFont chosen = QFontDialog::getFont(&ok, font, parent);
  if (ok) font = chosen;
  return ok;
}

void TWindowPrompts::ShowAbout(QWidget* parent, const std::string& title, const std::string& text) {
  QMessageBox box(parent);
  box.setObjectName("AboutBox");
  box.setWindowTitle(QText(title));
  box.setIconPixmap(AppIcon().pixmap(64, 64));
  box.setText(QText(text));
  box.exec();
}

// parent is ignored: the report goes over the active window, as for errors caught in the event
// loop.
void TWindowPrompts::ReportError(QWidget*, const std::string& message) { ReportWindowException(message); }

void TWindowPrompts::ShowErrorReport(QWidget* parent, const std::string& title, const std::string& text) {
  ShowExceptionReport(parent, *this, title, text);
}

void TWindowPrompts::SqlMessage(QWidget* parent, const std::string& message, const std::string& sql) {
  TSqlMessageForm form(message, sql, parent);
  form.exec();
}

void TWindowPrompts::ShowSql(QWidget* parent, const std::string& sql) { ShowSqlEditorModal(parent, *this, sql); }

void TWindowPrompts::ShowFile(QWidget* parent, const std::string& fileName) { ShowFileViewer(parent, fileName); }

void TWindowPrompts::OpenDocument(const std::string& pathOrUrl) {
  const QString target = QText(pathOrUrl);
  // Anything with "://" or starting with "mailto:" is an address; everything else is a local path,
  // so "/tmp/a.pdf" opens as a file URL.
  QDesktopServices::openUrl(target.contains("://") || target.startsWith("mailto:") ? QUrl(target)
                                                                                   : QUrl::fromLocalFile(target));
}

std::string QtFileFilter(const std::string& filter) {
  // Pairs of "description|patterns"; Qt shows the description, which already
  // names the patterns, and reads patterns in parentheses.
  std::string result;
  // Each pass reads one description and the patterns after its bar, then continues after the
  // following bar.
  std::size_t pos = 0;
  while (pos < filter.size()) {
    const std::size_t bar = filter.find('|', pos);
    const std::string description = filter.substr(pos, bar == std::string::npos ? std::string::npos : bar - pos);
    std::string patterns;
    std::size_t next = std::string::npos;
    if (bar != std::string::npos) {
      const std::size_t end = filter.find('|', bar + 1);
      patterns = filter.substr(bar + 1, end == std::string::npos ? std::string::npos : end - bar - 1);
      // The bar after the patterns, if any, starts the next description; without one the loop ends
      // after this pair.
      next = end == std::string::npos ? std::string::npos : end + 1;
    }
    for (char& c : patterns)
      if (c == ';') c = ' ';
    if (!result.empty()) result += ";;";
    const auto paren = description.find('(');
    // Any parenthesised part of the description is dropped and rebuilt from the patterns: "Text
    // (*.txt;*.csv)|*.txt;*.csv|All (*.*)|*.*" yields "Text (*.txt *.csv);;All (*.*)", and a
    // description with no bar gives "Name ()".
    std::string name(Trim(paren == std::string::npos ? description : description.substr(0, paren)));
    result += name + " (" + patterns + ")";
    if (next == std::string::npos) break;
    pos = next;
  }
  return result;
}
