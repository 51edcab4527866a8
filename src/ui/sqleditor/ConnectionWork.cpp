/*
 * Runs one piece of work on a worker thread that holds the connection's guard, while the window
 * thread turns a local event loop. The connection's busy handler and progress handler both read a
 * shared stop flag, so Stop ends both a lock wait and a running statement. Stop is set from the
 * wait box, which shows only after kBusyQuietMs. An exception from the work travels back through
 * an exception_ptr.
 */
#include "ui/sqleditor/ConnectionWork.h"

#include <sqlite3.h>

#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>
#include <chrono>
#include <exception>
#include <mutex>
#include <thread>

#include "infra/Exception.h"
#include "infra/Settings.h"
#include "sqlite/SqliteConnection.h"
#include "ui/common/ConnectionLease.h"
#include "ui/common/WaitCursor.h"

namespace {

// How long the work may take before the box with Stop shows.
constexpr int kBusyQuietMs = 300;

struct TWaitContext {
  const std::atomic<bool>& Stop;
  std::chrono::milliseconds Timeout;
  std::chrono::steady_clock::time_point Since{};
};

// The connection's busy timeout, but one that Stop ends.
int WaitForLock(void* context, int tries) {
  auto* c = static_cast<TWaitContext*>(context);
  const auto now = std::chrono::steady_clock::now();
  // SQLite passes a count of zero on the first call for a locking event, which restarts the clock.
  // With a 5000 ms timeout, the wait gives up 5000 ms after that first call.
  if (tries == 0) c->Since = now;
  if (c->Stop || now - c->Since >= c->Timeout) return 0;
  sqlite3_sleep(10);
  return 1;
}

// SQLite calls this every 1000 virtual machine steps; a non-zero result interrupts the statement.
int StopRequested(void* context) { return static_cast<TWaitContext*>(context)->Stop ? 1 : 0; }

class TWaitBox : public QDialog {
 public:
  TWaitBox(QWidget* parent, std::atomic<bool>& stop) : QDialog(parent), FStop(stop) {
    setObjectName("WaitBox");
    setWindowTitle("Ferrolune");
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    FLabel = new QLabel("Waiting for the database...", this);
    layout->addWidget(FLabel);
    auto* bar = new QProgressBar(this);
    bar->setRange(0, 0);
    layout->addWidget(bar);
    FButton = new QPushButton("Stop", this);
    FButton->setObjectName("btnStop");
    layout->addWidget(FButton, 0, Qt::AlignRight);
    connect(FButton, &QPushButton::clicked, this, &TWaitBox::RequestStop);
  }
  // Esc or closing the box stops the work but leaves the box shown until the work ends.
  void reject() override { RequestStop(); }

 private:
  void RequestStop() {
    FStop = true;
    FButton->setEnabled(false);
    FLabel->setText("Stopping...");
  }
  std::atomic<bool>& FStop;
  QLabel* FLabel;
  QPushButton* FButton;
};

}  // namespace

bool RunOnConnection(QWidget* parent, TSqliteConnection* connection, const std::function<void()>& work) {
  // Without a connection, the work runs inline with no worker, no box and no stop.
  if (!connection) {
    work();
    return true;
  }
  // The worker holds the connection; the command's lease waits meanwhile.
  TConnectionLease::TPause pause(connection);
  TWaitCursor wait;
  std::atomic<bool> stop{false};
  std::atomic<bool> done{false};
  std::exception_ptr error;
  const std::chrono::milliseconds timeout(TSettings::BusyTimeout());
  QEventLoop loop;
  std::thread worker([&] {
    try {
      std::lock_guard lock(connection->Guard());
      if (!connection->Connected()) throw EError("Connection is not opened");
      sqlite3* db = connection->Handle();
      TWaitContext context{stop, timeout};
      sqlite3_busy_handler(db, &WaitForLock, &context);
      sqlite3_progress_handler(db, 1000, &StopRequested, &context);
      // Setting a busy timeout replaces WaitForLock. Both handlers must be gone before context, a
      // local of this lambda, ends.
      const auto restore = [&] {
        sqlite3_progress_handler(db, 0, nullptr, nullptr);
        sqlite3_busy_timeout(db, static_cast<int>(timeout.count()));
      };
      try {
        work();
      } catch (...) {
        restore();
        throw;
      }
      restore();
    } catch (...) {
      error = std::current_exception();
    }
    done = true;
    // The quit is queued to the window thread so that the while loop checks done again.
    QMetaObject::invokeMethod(
        &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
  });
  TWaitBox box(parent, stop);
  // Quitting lets the while loop rerun exec, now with user input allowed if the box showed.
  QTimer::singleShot(kBusyQuietMs, &box, [&] {
    if (!done) box.show();
    loop.quit();
  });
  // Until the box shows, clicks wait: nothing else may use the connection.
  while (!done) loop.exec(box.isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
  // Joined before returning, because the worker refers to locals of this function.
  worker.join();
  box.hide();
  // Any error after a stop counts as stopped. Work that finished despite a stop still returns
  // true.
  if (error && stop) return false;
  if (error) std::rethrow_exception(error);
  return true;
}
