/*
 * Puts the prompt interface on Qt message boxes, file dialogs and the desktop URL handler. Every
 * caller goes through UserPrompts, which returns an installed replacement when one is set and the
 * built-in Qt prompts otherwise. QtFileFilter turns pipe-separated filters into the form that Qt's
 * file dialogs read.
 */
#include "ui/main/UserPrompts.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

#include "infra/StrUtil.h"
#include "ui/WindowApp.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A file name typed without extension gets the default one, as the
// platform's dialogs did.
std::string WithDefaultExt(const QString& name, const std::string& defaultExt) {
  // A cancelled dialog returns an empty name, which stays empty instead of becoming "." plus the
  // extension.
  if (name.isEmpty()) return {};
  // For example, "data" with "sql" gives "data.sql", while "data.txt" keeps its own suffix.
  if (!defaultExt.empty() && QFileInfo(name).suffix().isEmpty()) return (name + "." + Q(defaultExt)).toStdString();
  return name.toStdString();
}

class TQtPrompts : public TUserPrompts {
 public:
  void Info(QWidget* parent, const std::string& text) override {
    QMessageBox::information(parent, "Ferrolune", Q(text));
  }
  void Error(QWidget* parent, const std::string& title, const std::string& text) override {
    QMessageBox::critical(parent, Q(title), Q(text));
  }
  // The parent is unused; the application's window error handler does the reporting.
  void ReportError(QWidget*, const std::string& message) override { ReportWindowException(message); }
  bool Confirm(QWidget* parent, const std::string& text) override {
    // OK is the default button, so pressing Enter confirms.
    return QMessageBox::question(parent, "Ferrolune", Q(text), QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Ok) == QMessageBox::Ok;
  }
  std::string OpenFileName(QWidget* parent, const std::string& title, const std::string& filter,
                           const std::string& defaultExt) override {
    return WithDefaultExt(QFileDialog::getOpenFileName(parent, Q(title), {}, Q(QtFileFilter(filter))), defaultExt);
  }
  std::string SaveFileName(QWidget* parent, const std::string& title, const std::string& filter,
                           const std::string& defaultExt) override {
    return WithDefaultExt(QFileDialog::getSaveFileName(parent, Q(title), {}, Q(QtFileFilter(filter))), defaultExt);
  }
  void OpenDocument(const std::string& pathOrUrl) override {
    const QString target = Q(pathOrUrl);
    // Text that contains "://" is taken as a URL; anything else is taken as a local path.
    QDesktopServices::openUrl(target.contains("://") ? QUrl(target) : QUrl::fromLocalFile(target));
  }
};

TQtPrompts gQtPrompts;
TUserPrompts* gPrompts = nullptr;

}  // namespace

TUserPrompts& UserPrompts() { return gPrompts ? *gPrompts : gQtPrompts; }

void SetUserPrompts(TUserPrompts* prompts) { gPrompts = prompts; }

std::string QtFileFilter(const std::string& filter) {
  // Pairs of "description|patterns"; Qt shows the description, which already
  // names the patterns, and reads patterns in parentheses.
  std::string result;
  std::size_t pos = 0;
  while (pos < filter.size()) {
    const std::size_t bar = filter.find('|', pos);
    // "Sql File (*.sql)|*.sql" splits at the bar into a description and its patterns. With no bar,
    // the whole rest becomes the description and the patterns stay empty.
    const std::string description = filter.substr(pos, bar == std::string::npos ? std::string::npos : bar - pos);
    std::string patterns;
    std::size_t next = std::string::npos;
    if (bar != std::string::npos) {
      const std::size_t end = filter.find('|', bar + 1);
      patterns = filter.substr(bar + 1, end == std::string::npos ? std::string::npos : end - bar - 1);
      next = end == std::string::npos ? std::string::npos : end + 1;
    }
    // Semicolon-separated patterns become space-separated, so "*.csv;*.txt" turns into "*.csv
    // *.txt".
    for (char& c : patterns)
      if (c == ';') c = ' ';
    if (!result.empty()) result += ";;";
    const auto paren = description.find('(');
    // Everything from the first parenthesis on is dropped and rebuilt from the patterns, so "Sql
    // File (*.sql)" comes out unchanged. Two pairs are joined with ";;".
    std::string name(Trim(paren == std::string::npos ? description : description.substr(0, paren)));
    result += name + " (" + patterns + ")";
    if (next == std::string::npos) break;
    pos = next;
  }
  return result;
}
