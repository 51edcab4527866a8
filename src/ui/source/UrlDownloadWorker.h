#pragma once
// Runs a TFileDownloader on its own thread and hands its progress to a
// monitor in the window thread, so the window stays responsive and Stop
// takes effect at once. The monitor moves the bar; the bytes received are
// told through Receiving, so that a transfer without a length shows real
// counts rather than the bar's simulated scale.
#include <QObject>
#include <QtGlobal>
#include <atomic>
#include <memory>
#include <string>
#include <thread>

class TProgressMonitor;
class TFileDownloader;

class TUrlDownloadWorker : public QObject {
  Q_OBJECT
 public:
  // monitor lives in the window thread and is told in it.
  explicit TUrlDownloadWorker(TProgressMonitor* monitor, QObject* parent = nullptr);
  ~TUrlDownloadWorker() override;

  // False while a download runs.
  bool Start(const std::string& url, const std::string& target);
  void Stop();
  bool Running() const { return FRunning; }
  // Of the last download: written, and the error text when it failed.
  bool Succeeded() const { return FSucceeded; }
  const std::string& Error() const { return FError; }

 signals:
  // The transfer starts: nothing has come from the server yet.
  void Connecting();
  // bytes received so far of total (-1 when the server gave no length).
  void Receiving(qint64 bytes, qint64 total);
  void Finished();

 private:
  class TQueuedMonitor;
  class TQueuedSink;
  void Join();

  std::unique_ptr<TQueuedMonitor> FQueued;
  std::unique_ptr<TQueuedSink> FSink;
  std::unique_ptr<TFileDownloader> FDownloader;
  std::thread FThread;
  std::atomic<bool> FRunning{false};
  std::atomic<bool> FStopRequested{false};
  bool FSucceeded = false;
  std::string FError;
};
