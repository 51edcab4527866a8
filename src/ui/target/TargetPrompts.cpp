#include "ui/target/TargetPrompts.h"

#include <QApplication>
#include <QMessageBox>

#include "ui/target/SqlMessageForm.h"

void TTargetPrompts::Message(QWidget* parent, const std::string& text) {
  QMessageBox::information(parent, QApplication::applicationName(), QString::fromStdString(text));
}

void TTargetPrompts::SqlMessage(QWidget* parent, const std::string& message, const std::string& sql) {
  TSqlMessageForm form(message, sql, parent);
  form.exec();
}

TTargetPrompts& TTargetPrompts::Default() {
  static TTargetPrompts prompts;
  return prompts;
}
