#include "ui/common/ConnectionLease.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <vector>

#include "sqlite/SqliteConnection.h"

namespace {

constexpr int kWaitMs = 5000;

// Leases are taken on the window's thread only; this counts them per connection.
struct TLeaseCount {
  TSqliteConnection* Connection = nullptr;
  int Depth = 0;
};
thread_local TLeaseCount tLeases;
thread_local std::vector<TConnectionLease::TUser*> tUsers;

// True while an editor runs a statement; an editor that only counts its
// rows gives the count up.
bool AnyEditorRunning() {
  bool running = false;
  for (TConnectionLease::TUser* user : tUsers) {
    running = running || user->IsRunning();
    user->StopCount();
  }
  return running;
}

}  // namespace

void TConnectionLease::Register(TUser* user) { tUsers.push_back(user); }

void TConnectionLease::Unregister(TUser* user) { std::erase(tUsers, user); }

TConnectionLease::TConnectionLease(TSqliteConnection* connection) : FConnection(connection) {
  if (!FConnection) return;
  QElapsedTimer clock;
  clock.start();
  while (!(FHeld = FConnection->Guard().try_lock())) {
    if (AnyEditorRunning() || clock.elapsed() > kWaitMs) return;
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
  }
  tLeases.Connection = FConnection;
  ++tLeases.Depth;
}

TConnectionLease::~TConnectionLease() {
  if (!FHeld) return;
  if (--tLeases.Depth == 0) tLeases.Connection = nullptr;
  FConnection->Guard().unlock();
}

TConnectionLease::TPause::TPause(TSqliteConnection* connection) : FConnection(connection) {
  if (!FConnection || tLeases.Connection != FConnection) return;
  for (; FReleased < tLeases.Depth; ++FReleased) FConnection->Guard().unlock();
}

TConnectionLease::TPause::~TPause() {
  // The editor shown meanwhile has ended its worker's work by now.
  for (int i = 0; i < FReleased; ++i) FConnection->Guard().lock();
}
