#pragma once
// The connection for work that a worker thread does for the window's thread
// (an import run started from the modal wizard, whose lease covers it). Made
// on the window's thread, the handle hands that thread's leases over for its
// life; the worker holds the connection through a THold for the whole work,
// and the window's thread takes its leases back when the handle goes, after
// the worker's hold ended. So the two threads never use the connection at once.
#include <atomic>

#include "ui/common/ConnectionLease.h"

class TCancelRequest;
class TSqliteConnection;

class TWorkerConnection {
 public:
  // nullptr: no connection to hand over (a hold is then held at once).
  explicit TWorkerConnection(TSqliteConnection* connection);
  ~TWorkerConnection();
  TWorkerConnection(const TWorkerConnection&) = delete;
  TWorkerConnection& operator=(const TWorkerConnection&) = delete;

  TSqliteConnection* Connection() const { return FConnection; }
  bool HeldByWorker() const { return FHeldByWorker; }

  // The worker's hold: waits for the connection (an SQL editor's worker may
  // have it for a moment) and gives up when cancel is requested first.
  class THold {
   public:
    THold(TWorkerConnection& handle, const TCancelRequest* cancel);
    ~THold();
    THold(const THold&) = delete;
    THold& operator=(const THold&) = delete;
    bool Held() const { return FHeld; }

   private:
    TWorkerConnection& FHandle;
    bool FHeld = false;
  };

 private:
  TSqliteConnection* FConnection;
  TConnectionLease::TPause FPause;
  std::atomic<bool> FHeldByWorker{false};
};
