/*
 * Convert page controller that owns a TConvertRun and a presenter showing the run's feed in the
 * page's controls. Run checks that the source and destination can connect, then starts the run and
 * waits for it while the window's event loop keeps turning. It then flushes the presenter, shows
 * any error report and succeeds only on an executor outcome of Success. The N-item variant also
 * binds the batch progress group and enables batch output when the page has no grid.
 */
#include "ui/convert/ConvertSessionExecuteController.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/App.h"
#include "app/DBConvertApp.h"
#include "engine/ConvertSession.h"
#include "engine/ConvertSessionExecutor.h"
#include "sqlite/DBLogon.h"
#include "sqlite/DBObjectFactory.h"
#include "ui/common/Prompts.h"
#include "ui/convert/ConvertRun.h"
#include "ui/convert/ConvertUIPackages.h"
#include "ui/convert/OutputPresenter.h"
#include "ui/session/WindowSessionUI.h"

TConvertSessionExecuteController::TConvertSessionExecuteController() : FRun(std::make_unique<TConvertRun>()) {}

TConvertSessionExecuteController::~TConvertSessionExecuteController() {
  // The run (and its worker) ends before the presenter it feeds.
  FRun.reset();
  FPresenter.reset();
  FSessionUI.reset();
}

void TConvertSessionExecuteController::SetSession(TConvertSession* session) {
  TExecuteController::SetSession(session);
  FRun->SetSession(session);
}

void TConvertSessionExecuteController::BindOutput(TConvertExecuteUIPackage& package) {
  TOutputUIPackage& output = *package.Output();
  // The order matches TProgressControls: bar, percent, message, notify.
  FControls.Item = {output.pbConvert, output.lblPercent, output.lblMessage, output.lblNotify};
  FControls.Memo = output.memOutput;
  FPage = output.memOutput->window();
  FPresenter = std::make_unique<TOutputPresenter>(FRun->Feed(), FControls);
  // The scope is created per page bind and lives until the controller is destroyed.
  FSessionUI = std::make_unique<TWindowSessionUIScope>(Prompts());
}

void TConvertSessionExecuteController::InitUI() { BindOutput(*CastPackage<TConvertExecuteUIPackage>(UIPackage())); }

void TNItemConvertSessionExecuteController::InitUI() {
  auto* package = CastPackage<TNItemConvertExecuteUIPackage>(UIPackage());
  // A page with grdTables gets no batch group here, and the run gets no batch outputer.
  if (!package->HasGrid()) {
    TProgressBatchUIPackage& batch = *package->ProgressBatch();
    FControls.Batch = {batch.pbBatch, batch.lblBatchPercent, batch.lblBatchMessage, batch.lblBatchNotify};
    // The noun is the session type's plural, or "files" when no session is set yet.
    RunBridge().EnableBatch(Session() ? Session()->TypeOptions()->PluralNoun() : "files");
  }
  BindOutput(*package);
}

bool TConvertSessionExecuteController::EnsureConnected() {
  // Without an app instance nothing is checked and the run may go ahead.
  if (!TApp::HasInstance()) return true;
  for (TDBObjectFactory* factory : {TDBConvertApp::SourceDBObjectFactory(), TDBConvertApp::DestDBObjectFactory()})
    if (factory && factory->GetLogon() && !factory->GetLogon()->EnsureConnected()) return false;
  return true;
}

bool TConvertSessionExecuteController::Run() {
  if (!Session() || !EnsureConnected()) return false;
  if (!FRun->Start()) return false;
  // Does not return until Finished is emitted, so the page keeps repainting and Stop stays
  // clickable.
  const bool result = FRun->Wait();
  if (FPresenter) FPresenter->Flush();
  std::string title, text;
  if (FRun->TakeErrorReport(title, text)) Prompts().ShowErrorReport(FPage, title, text);
  // A true executor result alone is not enough; the outcome must also be Success.
  return result && FRun->Executor().Outcome() == TRunOutcome::Success;
}

void TConvertSessionExecuteController::Stop() {
  FRun->Stop();
  // The executor's "Stopped" is shown before the page adds its own.
  if (FPresenter) FPresenter->Flush();
}
