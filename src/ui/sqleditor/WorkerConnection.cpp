/*
 * Builds the handle, which pauses the window thread's leases for its own life, and THold, which
 * retries the connection's guard until it gets it or the cancel request fires.
 */
#include "ui/sqleditor/WorkerConnection.h"

#include <chrono>
#include <thread>

#include "infra/WorkControl.h"
#include "sqlite/SqliteConnection.h"

TWorkerConnection::TWorkerConnection(TSqliteConnection* connection) : FConnection(connection), FPause(connection) {}

TWorkerConnection::~TWorkerConnection() = default;

TWorkerConnection::THold::THold(TWorkerConnection& handle, const TCancelRequest* cancel) : FHandle(handle) {
  if (!FHandle.FConnection) {
    FHeld = true;
    return;
  }
  // Uses try_lock with a 5 ms sleep so a cancel is noticed between tries; after giving up FHeld
  // stays false and the destructor unlocks nothing.
  while (!(FHeld = FHandle.FConnection->Guard().try_lock())) {
    if (cancel && cancel->Requested()) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  FHandle.FHeldByWorker = true;
}

TWorkerConnection::THold::~THold() {
  if (!FHeld || !FHandle.FConnection) return;
  FHandle.FHeldByWorker = false;
  FHandle.FConnection->Guard().unlock();
}
