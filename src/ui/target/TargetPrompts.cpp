/*
 * Default prompts, each passing straight on to the window's own message, error, SQL editor and
 * file viewer functions. Current hands out a static default unless SetCurrent has put in another.
 */
#include "ui/target/TargetPrompts.h"

#include "ui/WindowApp.h"
#include "ui/sqleditor/SqlEditorLauncher.h"
#include "ui/target/SqlMessageForm.h"
#include "ui/viewer/FileViewerLauncher.h"
#include "ui/wizard/WizardMessages.h"

namespace {
TTargetPrompts* current = nullptr;
}

void TTargetPrompts::Message(QWidget* parent, const std::string& text) { ShowWizardMessage(parent, text); }

// The parent is not used: the application's error handler decides where the report appears.
void TTargetPrompts::ReportError(QWidget*, const std::string& message) { ReportWindowException(message); }

void TTargetPrompts::SqlMessage(QWidget* parent, const std::string& message, const std::string& sql) {
  TSqlMessageForm form(message, sql, parent);
  form.exec();
}

void TTargetPrompts::ShowSql(QWidget* parent, const std::string& sql) { ShowSqlEditorModal(parent, sql); }

void TTargetPrompts::ShowFile(QWidget* parent, const std::string& fileName) { ShowFileViewer(parent, fileName); }

TTargetPrompts& TTargetPrompts::Current() {
  static TTargetPrompts standard;
  // Only the pointer is kept, so prompts put in with SetCurrent must stay alive until
  // SetCurrent(nullptr).
  return current ? *current : standard;
}

void TTargetPrompts::SetCurrent(TTargetPrompts* prompts) { current = prompts; }
