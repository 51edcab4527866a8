/*
 * Runs one convert session on a QThread. The constructor wires the progress feed, monitor, convert
 * outputer and executor. Start hands the destination connection to a TWorkerConnection and starts
 * a worker that runs the executor only once it holds that connection. When the thread finishes,
 * OnThreadFinished runs on the window's thread: it drops the connection handle, clears FRunning
 * and emits Finished, which ends the event loop that Wait turns. FWorking, guarded by
 * FWorkingMutex, lets Stop reach the executor only while the worker is in a run. Error reports
 * from the executor are stored under FReportMutex and taken once.
 */
#include "ui/convert/ConvertRun.h"

#include <QEventLoop>
#include <QThread>

#include "engine/ConvertSession.h"
#include "engine/ConvertSessionExecutor.h"
#include "engine/ProgressBatchOutputer.h"
#include "engine/ProgressConvertOutputer.h"
#include "sqlite/DBFactories.h"
#include "sqlite/DBObjectFactory.h"
#include "ui/convert/ProgressFeed.h"
#include "ui/sqleditor/WorkerConnection.h"

TConvertRun::TConvertRun(QObject* parent)
    : QObject(parent),
      FFeed(new TProgressFeed(this)),
      FMonitor(FFeed->ItemView()),
      FOutputer(std::make_unique<TProgressConvertOutputer>(&FMonitor, FFeed)),
      FExecutor(std::make_unique<TConvertSessionExecutor>()) {
  FExecutor->SetOutputer(FOutputer.get());
  FExecutor->SetUnattended(false);
  FExecutor->SetErrorReportView(this);
  // No progress sink: the worker must not turn the window's event loop.
  FExecutor->SetWorkControl(TWorkControl{nullptr, &FCancel});
}

TConvertRun::~TConvertRun() {
  if (FThread) {
    Stop();
    // The worker's lambda uses this, so the thread must have exited before the object goes.
    FThread->wait();
    delete FThread;
  }
  FRunConnection.reset();
}

TSqliteConnection* TConvertRun::Connection() {
  TDBObjectFactory* db = GetDestDBObjectFactory();
  return db ? db->GetConnection() : nullptr;
}

void TConvertRun::SetSession(TConvertSession* session) {
  if (FRunning) return;
  FSession = session;
  FExecutor->SetSession(session);
}

void TConvertRun::EnableBatch(const std::string& noun) {
  if (FRunning || FBatchOutputer) return;
  FBatchOutputer = std::make_unique<TProgressBatchOutputer>(FFeed->BatchView(), noun);
  FExecutor->SetBatchOutputer(FBatchOutputer.get());
}

bool TConvertRun::Start() {
  if (FRunning || !FSession) return false;
  // The last run has already ended here (FRunning is false), but its QThread object is still held.
  // It is waited on and deleted before a new one is made.
  if (FThread) {
    FThread->wait();
    delete FThread;
    FThread = nullptr;
  }
  // A Stop that came after the last run had ended belongs to no run.
  FExecutor->ClearStop();
  FOutputer->SetLogFile(FSession->Misc()->LogFile);
  FOutputer->Clear();
  FOutputer->WriteLine("Converting...");
  FRunning = true;
  // Stays false when the worker never gets the connection, so a run stopped before it began
  // reports failure.
  FResult = false;
  {
    std::lock_guard lock(FWorkingMutex);
    FWorking = true;
  }
  FRunConnection = std::make_unique<TWorkerConnection>(Connection());
  FThread = QThread::create([this] {
    {
      TWorkerConnection::THold hold(*FRunConnection, &FCancel);
      // Stopped before the connection was free: nothing ran.
      if (hold.Held()) FResult = FExecutor->Execute();
    }
    std::lock_guard lock(FWorkingMutex);
    FWorking = false;
  });
  // The receiver lives on the window's thread, so OnThreadFinished is queued to it rather than run
  // on the worker.
  connect(FThread, &QThread::finished, this, &TConvertRun::OnThreadFinished);
  FThread->start();
  return true;
}

void TConvertRun::Stop() {
  // Held while stopping: the worker cannot leave the run in between and
  // leave the stop set for the next one.
  std::lock_guard lock(FWorkingMutex);
  if (FWorking) FExecutor->Stop();
}

bool TConvertRun::Wait() {
  if (FRunning) {
    QEventLoop loop;
    connect(this, &TConvertRun::Finished, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return FResult;
}

void TConvertRun::OnThreadFinished() {
  // By the time finished is delivered the thread is ending; the wait makes sure it has fully left
  // before the connection handle is dropped.
  FThread->wait();
  // The window's thread has its lease back.
  FRunConnection.reset();
  FRunning = false;
  emit Finished(FResult);
}

void TConvertRun::ShowErrorReport(const std::string& title, const std::string& text) {
  std::lock_guard lock(FReportMutex);
  FReportTitle = title;
  FReportText = text;
}

bool TConvertRun::TakeErrorReport(std::string& title, std::string& text) {
  std::lock_guard lock(FReportMutex);
  // Only the text decides whether there is a report; a title on its own is ignored.
  if (FReportText.empty()) return false;
  title = std::move(FReportTitle);
  text = std::move(FReportText);
  // A moved-from string has no guaranteed value, so both are cleared and a second call returns
  // false.
  FReportTitle.clear();
  FReportText.clear();
  return true;
}
