/*
 * Provides the default session prompts as message boxes and xdg-open, reached through a global
 * pointer. SetSessionPrompts can swap in other prompts, and passing nullptr falls back to the
 * built-in ones. Ask is the only non-blocking question: it returns at once, and the answer arrives
 * through a callback.
 */
#include "ui/session/SessionPrompts.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>

#include "ui/report/ExceptionReportLauncher.h"

namespace {

class TWindowSessionPrompts : public TSessionPrompts {
 public:
  void Inform(QWidget* parent, const QString& text) override {
    // Every box is titled with the application's display name.
    QMessageBox::information(parent, QApplication::applicationDisplayName(), text);
  }
  bool Confirm(QWidget* parent, const QString& text) override {
    // Only Yes returns true; No or closing the box returns false.
    return QMessageBox::question(parent, QApplication::applicationDisplayName(), text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
  }
  void ShowErrorReport(QWidget* parent, const std::string& title, const std::string& text) override {
    ShowExceptionReport(parent, title, text);
  }
  void OpenInEditor(const std::string& fileName) override {
    // An argument, never a command line: no character of the name is interpreted.
    QProcess::startDetached("xdg-open", {QString::fromStdString(fileName)});
  }
};

TWindowSessionPrompts gWindowSessionPrompts;
TSessionPrompts* gPrompts = &gWindowSessionPrompts;

}  // namespace

QWidget* TSessionPrompts::Ask(QWidget* parent, const QString& text, std::function<void(bool)> answered) {
  // The box is parented to the parent's top-level window, or to nothing when parent is null.
  auto* box = new QMessageBox(QMessageBox::Question, QApplication::applicationDisplayName(), text,
                              QMessageBox::Yes | QMessageBox::No, parent ? parent->window() : nullptr);
  // The box deletes itself once closed, so after an answer the returned pointer no longer points
  // to a live box.
  box->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(box, &QMessageBox::finished, box, [box, answered = std::move(answered)](int) {
    // The callback gets true only when the Yes button was clicked; any other way of closing gives
    // false.
    answered(box->clickedButton() == box->button(QMessageBox::Yes));
  });
  // open() makes the box window-modal and returns before the user answers; this default always
  // returns the box.
  box->open();
  return box;
}

// The pointer is never null, because SetSessionPrompts replaces null with the built-in prompts.
TSessionPrompts& SessionPrompts() { return *gPrompts; }

void SetSessionPrompts(TSessionPrompts* prompts) { gPrompts = prompts ? prompts : &gWindowSessionPrompts; }
