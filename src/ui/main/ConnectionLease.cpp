/*
 * The lease tries the connection's guard in a loop, handling non-input events on each pass, and
 * gives up once any SQL editor is running or five seconds have passed. Held reports the outcome
 * and tells the user when the guard could not be taken.
 */
#include "ui/main/ConnectionLease.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include "sqlite/SqliteConnection.h"
#include "ui/main/UserPrompts.h"
#include "ui/sqleditor/SqlForm.h"

namespace {

constexpr int kWaitMs = 5000;

bool AnyEditorRunning() {
  for (QWidget* widget : QApplication::allWidgets())
    if (auto* form = qobject_cast<TSqlForm*>(widget); form && form->IsRunning()) return true;
  return false;
}

}  // namespace

TConnectionLease::TConnectionLease(TSqliteConnection* connection) : FConnection(connection) {
  if (!FConnection) return;
  QElapsedTimer clock;
  clock.start();
  // The result is kept in FHeld so the destructor unlocks only a guard this lease locked.
  while (!(FHeld = FConnection->Guard().try_lock())) {
    if (AnyEditorRunning() || clock.elapsed() > kWaitMs) return;
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
  }
}

TConnectionLease::~TConnectionLease() {
  if (FHeld) FConnection->Guard().unlock();
}

bool TConnectionLease::Held(QWidget* parent) const {
  if (FHeld || !FConnection) return true;
  UserPrompts().Info(parent, "An SQL editor is still running a statement. Stop it first.");
  return false;
}
