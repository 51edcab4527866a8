#pragma once
// One run of a convert session on a worker thread. The executor and its
// outputers stay the engine's; what they say reaches the window through a
// progress feed. While the run lasts the worker alone uses the session and
// the destination connection: the window's thread hands its lease on the
// connection to the worker for the run and takes it back afterwards.
#include <QObject>
#include <memory>
#include <mutex>
#include <string>

#include "engine/GUIProgressMonitor.h"
#include "infra/ErrorReportView.h"
#include "infra/WorkControl.h"

class QThread;
class TConvertSession;
class TConvertSessionExecutor;
class TProgressBatchOutputer;
class TProgressConvertOutputer;
class TProgressFeed;
class TSqliteConnection;
class TWorkerConnection;

class TConvertRun : public QObject, private TErrorReportView {
  Q_OBJECT

 public:
  explicit TConvertRun(QObject* parent = nullptr);
  // Waits for a run still going (after asking it to stop).
  ~TConvertRun() override;

  // Not owned; set while no run is going.
  void SetSession(TConvertSession* session);
  // A per-item progress group as well (N-to-1): noun is the items' plural.
  void EnableBatch(const std::string& noun);

  TProgressFeed* Feed() const { return FFeed; }
  TConvertSessionExecutor& Executor() { return *FExecutor; }
  TProgressConvertOutputer& Outputer() { return *FOutputer; }

  // The connection the run writes to: the destination's.
  static TSqliteConnection* Connection();

  // Clears the output, names the session's log file, says "Converting..."
  // and starts the worker. False when a run is going or there is no session.
  // A Stop of an earlier run does not carry into this one.
  bool Start();
  bool IsRunning() const { return FRunning; }
  // Any thread: the current item ends before its next record and no further
  // item starts. Nothing happens when no run is going.
  void Stop();
  // The handle the worker holds the connection through; nullptr between runs.
  const TWorkerConnection* RunConnection() const { return FRunConnection.get(); }
  // Runs the window's event loop until the run ended; the executor's result.
  bool Wait();
  bool Result() const { return FResult; }

  // The errors the run logged ("Convert Has Exception."), taken once after
  // it ended; empty when there were none.
  bool TakeErrorReport(std::string& title, std::string& text);

 signals:
  void Finished(bool result);

 private:
  void ShowErrorReport(const std::string& title, const std::string& text) override;
  void OnThreadFinished();

  TProgressFeed* FFeed;
  TGUIProgressMonitor FMonitor;
  std::unique_ptr<TProgressConvertOutputer> FOutputer;
  std::unique_ptr<TProgressBatchOutputer> FBatchOutputer;
  std::unique_ptr<TConvertSessionExecutor> FExecutor;
  TConvertSession* FSession = nullptr;
  TCancelRequest FCancel;
  QThread* FThread = nullptr;
  std::unique_ptr<TWorkerConnection> FRunConnection;
  bool FRunning = false;
  bool FResult = false;
  // The worker is in the run: Stop reaches the executor only then.
  std::mutex FWorkingMutex;
  bool FWorking = false;
  std::mutex FReportMutex;
  std::string FReportTitle;
  std::string FReportText;
};
