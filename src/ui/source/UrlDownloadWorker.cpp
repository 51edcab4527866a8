#include "ui/source/UrlDownloadWorker.h"

#include <QMetaObject>
#include <functional>
#include <mutex>

#include "engine/ProgressMonitor.h"
#include "infra/WorkControl.h"
#include "json/FileDownloader.h"

// Forwards each call to the window thread; progress counts are coalesced so
// a fast transfer does not flood the event queue.
class TUrlDownloadWorker::TQueuedMonitor : public TProgressMonitor {
 public:
  TQueuedMonitor(TUrlDownloadWorker* context, TProgressMonitor* target) : FContext(context), FTarget(target) {}
  // A stop asked for before the transfer began: the downloader clears its
  // flag when it starts and then resets its monitor, so it is told again here.
  std::function<void()> OnTransferStart;
  void SetMax(int64_t n) override {
    Post([this, n] { FTarget->SetMax(n); });
  }
  // The bar only: the status line tells the bytes (TQueuedSink).
  void Progress(int64_t n) override {
    FLatest = n;
    if (FPending.exchange(true)) return;
    Post([this] {
      FPending = false;
      FTarget->SetPosition(FLatest);
    });
  }
  void SetPosition(int64_t n) override {
    Post([this, n] { FTarget->SetPosition(n); });
  }
  void Reset() override {
    if (OnTransferStart) OnTransferStart();
    Post([this] {
      FTarget->Reset();
      emit FContext->Connecting();
    });
  }
  void SetHint(const std::string& text) override {
    Post([this, text] { FTarget->SetHint(text); });
  }
  void SetStatus(const std::string& text) override {
    Post([this, text] { FTarget->SetStatus(text); });
  }

 private:
  template <class F>
  void Post(F f) {
    QMetaObject::invokeMethod(FContext, std::move(f), Qt::QueuedConnection);
  }
  TUrlDownloadWorker* FContext;
  TProgressMonitor* FTarget;
  std::atomic<int64_t> FLatest{0};
  std::atomic<bool> FPending{false};
};

// The bytes received, coalesced like the bar.
class TUrlDownloadWorker::TQueuedSink : public TProgressSink {
 public:
  explicit TQueuedSink(TUrlDownloadWorker* context) : FContext(context) {}
  void Progress(std::int64_t done, std::int64_t total) override {
    FDone = done;
    FTotal = total;
    if (FPending.exchange(true)) return;
    QMetaObject::invokeMethod(
        FContext,
        [this] {
          FPending = false;
          emit FContext->Receiving(FDone.load(), FTotal.load());
        },
        Qt::QueuedConnection);
  }

 private:
  TUrlDownloadWorker* FContext;
  std::atomic<std::int64_t> FDone{0};
  std::atomic<std::int64_t> FTotal{-1};
  std::atomic<bool> FPending{false};
};

TUrlDownloadWorker::TUrlDownloadWorker(TProgressMonitor* monitor, QObject* parent)
    : QObject(parent),
      FQueued(std::make_unique<TQueuedMonitor>(this, monitor)),
      FSink(std::make_unique<TQueuedSink>(this)),
      FDownloader(std::make_unique<TFileDownloader>()) {
  FDownloader->SetProgressMonitor(FQueued.get());
  FDownloader->SetProgressSink(FSink.get());
  FQueued->OnTransferStart = [this] {
    if (FStopRequested) FDownloader->Stop();
  };
}

TUrlDownloadWorker::~TUrlDownloadWorker() {
  FDownloader->Stop();
  Join();
}

void TUrlDownloadWorker::Join() {
  if (FThread.joinable()) FThread.join();
}

bool TUrlDownloadWorker::Start(const std::string& url, const std::string& target) {
  if (FRunning) return false;
  Join();
  FRunning = true;
  FStopRequested = false;
  FSucceeded = false;
  FError.clear();
  FThread = std::thread([this, url, target] {
    bool ok = false;
    std::string error;
    try {
      ok = FDownloader->Download(url, target);
    } catch (const std::exception& e) {
      error = e.what();
    }
    // The queued calls of the transfer run before this one.
    QMetaObject::invokeMethod(
        this,
        [this, ok, error] {
          Join();
          FSucceeded = ok;
          FError = error;
          FRunning = false;
          emit Finished();
        },
        Qt::QueuedConnection);
  });
  return true;
}

void TUrlDownloadWorker::Stop() {
  FStopRequested = true;
  FDownloader->Stop();
}
