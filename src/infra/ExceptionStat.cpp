/*
 * Owns the one error memory appender. InitErrorLog creates it at error level and attaches it to
 * the global logger; DoneErrorLog detaches and frees it; repeated calls to either do nothing.
 * Before Init or after Done every query reports no errors and returns "".
 */
#include "infra/ExceptionStat.h"

#include <memory>

#include "infra/ErrorReportView.h"
#include "infra/Log.h"
#include "infra/MemoryLogAppender.h"

namespace {
std::unique_ptr<TMemoryLogAppender> gErrorLog;
}  // namespace

void TExceptionStat::InitErrorLog() {
  if (gErrorLog) return;
  gErrorLog = std::make_unique<TMemoryLogAppender>(1024, llError);
  TLog::GetLogger()->AddAppender(gErrorLog.get());
}

void TExceptionStat::DoneErrorLog() {
  if (!gErrorLog) return;
  // Detach before freeing so that later messages cannot reach a freed appender.
  TLog::GetLogger()->RemoveAppender(gErrorLog.get());
  gErrorLog.reset();
}

bool TExceptionStat::HasErrors() { return gErrorLog && !gErrorLog->GetText().empty(); }
void TExceptionStat::ClearErrors() {
  if (gErrorLog) gErrorLog->Clear();
}
std::string TExceptionStat::GetErrors() { return gErrorLog ? gErrorLog->GetText() : std::string(); }
std::string TExceptionStat::TakeErrors() { return gErrorLog ? gErrorLog->Take() : std::string(); }

void TExceptionStat::ShowErrors(const std::string& title, TErrorReportView* view) {
  const std::string errors = TakeErrors();
  // The errors are taken even when no view is handed in, so they are dropped in that case.
  if (!errors.empty() && view) view->ShowErrorReport(title, errors);
}

TMemoryLogAppender* TExceptionStat::Appender() { return gErrorLog.get(); }
