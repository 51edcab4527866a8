/*
 * Runs SQL on its own QThread. Public calls post lambdas to FContext, an object living on that
 * thread, and results come back as queued calls on this object, which pass them to the listener.
 * Each request takes a generation; a newer run or query, or the destructor, bumps FGeneration, and
 * both posted work and answers drop themselves when their generation is stale, while counts also
 * carry FCountGeneration. Guarded holds the connection's guard and installs a progress handler
 * that aborts the statement once it is stopped or superseded. One cursor is kept across calls, so
 * FetchMore and FetchAll continue the last query opened.
 */
#include "ui/sqleditor/SqlRunThread.h"

#include <sqlite3.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "infra/Exception.h"
#include "sqlite/SqliteConnection.h"
#include "sqlite/SqliteScriptRunner.h"

TSqlRunThread::TSqlRunThread(TSqliteConnection* connection, TSqlRunListener* listener, QObject* parent)
    : QObject(parent), FConnection(connection), FListener(listener), FContext(new QObject) {
  FThread.setObjectName("SqlRunThread");
  FContext->moveToThread(&FThread);
  FThread.start();
}

TSqlRunThread::~TSqlRunThread() {
  // The generation is bumped first so that queued work and answers see themselves as stale, and
  // Interrupt stops a statement already running.
  ++FGeneration;
  Interrupt();
  // The blocking call returns only after the worker has finished its current work and dropped the
  // cursor, while the connection is still there.
  QMetaObject::invokeMethod(
      FContext,
      [this] {
        DropCursor();
        FDrained.store(true, std::memory_order_release);
      },
      Qt::BlockingQueuedConnection);
  FThread.quit();
  FThread.wait();
  // The toolkit's waits are invisible to race checkers: this acquire pairs
  // with the thread's last store, so what the thread did comes before the
  // members go.
  (void)FDrained.load(std::memory_order_acquire);
  delete FContext;
}

template <class F>
void TSqlRunThread::Post(F&& work) {
  // Queued on FContext, so work runs on the worker thread in the order posted.
  QMetaObject::invokeMethod(FContext, std::forward<F>(work), Qt::QueuedConnection);
}

template <class F>
void TSqlRunThread::Answer(F&& answer) {
  // Queued on this object, so answers run on the thread this object lives in.
  QMetaObject::invokeMethod(this, std::forward<F>(answer), Qt::QueuedConnection);
}

// Stops the running statement without sqlite3_interrupt's side effect: that
// one also fails every statement started while any other statement of the
// connection (another editor's open grid) is still live. Work of an older
// request (a count the user no longer waits for) stops too.
int TSqlRunThread::StopRequested(void* context) {
  const auto* c = static_cast<const TStopContext*>(context);
  // A CountGeneration of -1 marks work that is not a count; a count goes stale when CancelCount or
  // a newer Count bumps FCountGeneration.
  const bool countGone = c->CountGeneration >= 0 && c->CountGeneration != c->Thread->FCountGeneration;
  return c->Thread->FStop || c->Generation != c->Thread->FGeneration || countGone ? 1 : 0;
}

template <class F>
void TSqlRunThread::Guarded(int generation, F&& work, int countGeneration) {
  if (!FConnection) throw EError("Connection is not opened");
  std::lock_guard lock(FConnection->Guard());
  // Asked under the guard: a log-off closes the connection under it too.
  if (!FConnection->Connected()) throw EError("Connection is not opened");
  sqlite3* db = FConnection->Handle();
  TStopContext context{this, generation, countGeneration};
  // SQLite calls the handler about every 1000 virtual machine steps, and a nonzero return aborts
  // the statement.
  sqlite3_progress_handler(db, 1000, &StopRequested, &context);
  try {
    work();
  } catch (...) {
    // The handler is removed on both paths because its context is a local that ends with this
    // call.
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
    throw;
  }
  sqlite3_progress_handler(db, 0, nullptr, nullptr);
}

void TSqlRunThread::Interrupt() { FStop = true; }

void TSqlRunThread::RunScript(const std::string& script) {
  const int generation = ++FGeneration;
  FStop = false;
  Post([this, generation, script] {
    if (generation != FGeneration) return;  // a newer run or a close came first
    DropCursor();
    if (!FConnection || !FConnection->Connected()) {
      Answer([this, generation] {
        if (generation == FGeneration) FListener->ScriptFinished(0, "Connection is not opened");
      });
      return;
    }
    TSqliteScriptRunner runner(FConnection);
    // The runner is told to stop on Interrupt or when a newer request supersedes this one.
    runner.SetStop([this, generation] { return FStop || generation != FGeneration; });
    runner.SetProgress([this, generation](std::int64_t total) {
      Answer([this, generation, total] {
        if (generation == FGeneration) FListener->RunProgress(total);
      });
    });
    std::string error;
    try {
      Guarded(generation, [&] { runner.Run(script, true); });
    } catch (const std::exception& e) {
      error = e.what();
    }
    const std::int64_t total = runner.TotalAffected();
    // When the script ends in a query, that query is opened and its rows handed over instead of
    // only a count.
    if (error.empty() && !runner.LastQuery().empty()) {
      OpenOnWorker(generation, total, runner.LastQuery());
      return;
    }
    const int ran = runner.StatementsRun();
    // The error and the number of statements run are copied into the answer, because the worker's
    // locals are gone by the time it runs.
    Answer([this, generation, total, error, ran] {
      if (generation != FGeneration) return;
      // The failing statement is reported before the finish, so the listener knows where the
      // script stopped.
      if (!error.empty()) FListener->ScriptFailedAt(ran);
      FListener->ScriptFinished(total, error);
    });
  });
}

void TSqlRunThread::OpenQuery(const std::string& sql) {
  const int generation = ++FGeneration;
  FStop = false;
  Post([this, generation, sql] {
    // The previous cursor goes before the new query opens.
    DropCursor();
    OpenOnWorker(generation, 0, sql);
  });
}

void TSqlRunThread::OpenOnWorker(int generation, std::int64_t total, const std::string& sql) {
  std::vector<TSqliteRow> rows;
  std::string error;
  try {
    Guarded(generation, [&] {
      FCursor = std::make_unique<TSqliteCursor>(FConnection, sql);
      rows = FCursor->Fetch(kFetchRows);
    });
  } catch (const std::exception& e) {
    // On failure the cursor is dropped, so a null FCursor below means the open failed.
    DropCursor();
    error = e.what();
  }
  if (!FCursor) {
    Answer([this, generation, total, error] {
      if (generation == FGeneration) FListener->QueryFailed(total, error);
    });
    return;
  }
  // Columns, end state and edit table are read on the worker now, because the cursor may change
  // before the answer runs.
  Answer([this, generation, total, sql, columns = FCursor->Columns(), rows = std::move(rows), atEnd = FCursor->AtEnd(),
          table = FCursor->EditTable()]() mutable {
    if (generation == FGeneration)
      FListener->QueryOpened(total, sql, std::move(columns), std::move(rows), atEnd, table);
  });
}

void TSqlRunThread::Count(const std::string& sql) {
  // Count does not bump FGeneration, so it leaves an open grid alone and only supersedes older
  // counts.
  const int generation = FGeneration;
  const int countGeneration = ++FCountGeneration;
  Post([this, generation, countGeneration, sql] {
    const auto current = [=, this] { return generation == FGeneration && countGeneration == FCountGeneration; };
    if (!current()) return;
    // -1 is reported when the count fails or is stopped.
    std::int64_t n = -1;
    try {
      Guarded(
          generation, [&] { n = TSqliteCursor::Count(FConnection, sql); }, countGeneration);
    } catch (const std::exception&) {
      n = -1;
    }
    // The answer checks both generations again when it runs, so a count cancelled in the meantime
    // is not reported.
    Answer([this, current, n] {
      if (current()) FListener->Counted(n);
    });
  });
}

void TSqlRunThread::CancelCount() { ++FCountGeneration; }

void TSqlRunThread::FetchMore() {
  const int generation = FGeneration;
  FStop = false;
  Post([this, generation] {
    // A query opened after this call makes the generation stale, so the portion is not fetched
    // from the new cursor.
    if (!FCursor || generation != FGeneration) return;
    std::vector<TSqliteRow> rows;
    std::string error;
    try {
      Guarded(generation, [&] { rows = FCursor->Fetch(kFetchRows); });
    } catch (const std::exception& e) {
      error = e.what();
    }
    // An error ends the fetching, so the model stops asking for more.
    const bool atEnd = !error.empty() || FCursor->AtEnd();
    Answer([this, generation, rows = std::move(rows), atEnd, error]() mutable {
      if (generation == FGeneration) FListener->RowsFetched(std::move(rows), atEnd, error);
    });
  });
}

void TSqlRunThread::FetchAll() {
  const int generation = FGeneration;
  FStop = false;
  Post([this, generation] {
    if (generation != FGeneration) return;
    if (!FCursor) {
      Answer([this, generation] {
        // Without a cursor this reports done and at end with no rows.
        if (generation == FGeneration) FListener->AllFetched({}, true, true, {});
      });
      return;
    }
    bool failed = false;
    std::string error;
    try {
      // One pass over the rest: the statement stays open until the last
      // portion, and the window takes each portion as it comes.
      Guarded(generation, [&] {
        bool done = false;
        while (!done) {
          // The window takes the rows slower than they come: at most two
          // portions wait for it, so memory holds the rows once.
          while (FPortionsOnTheWay >= 2 && !FStop && generation == FGeneration)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
          std::vector<TSqliteRow> rows = FCursor->Fetch(kFetchAllRows, true);
          done = FCursor->AtEnd() || FStop || generation != FGeneration;
          if (done) FCursor->Release();
          ++FPortionsOnTheWay;
          // done and atEnd go separately: done without atEnd means the fetch was stopped before
          // the last row.
          Answer([this, generation, rows = std::move(rows), done, atEnd = FCursor->AtEnd()]() mutable {
            --FPortionsOnTheWay;
            if (generation == FGeneration) FListener->AllFetched(std::move(rows), done, atEnd, {});
          });
        }
      });
    } catch (const std::exception& e) {
      failed = true;
      if (!FStop) error = e.what();  // a Stop is no failure
    }
    // On success the last portion already carried the done flag, so nothing more is sent.
    if (!failed) return;
    FCursor->Release();
    Answer([this, generation, error] {
      if (generation == FGeneration) FListener->AllFetched({}, true, false, error);
    });
  });
}

std::string TSqlRunThread::UpdateCell(const std::string& table, const std::string& column, std::int64_t rowId,
                                      const TSqliteCell& value) {
  std::string error;
  const int generation = FGeneration;
  // A count may run for hours; the edit does not wait for it.
  CancelCount();
  FStop = false;
  // The caller waits until the worker has run the update, behind any work already posted, so the
  // error text can be returned here; capturing locals by reference works because the call returns
  // only after the lambda has run.
  QMetaObject::invokeMethod(
      FContext,
      [&] {
        try {
          Guarded(generation, [&] {
            // Any count of changed rows other than exactly one is reported as the row being gone.
            if (TSqliteCursor::UpdateCell(FConnection, table, column, rowId, value) != 1)
              error = "The row is no longer in table \"" + table + "\".";
          });
        } catch (const std::exception& e) {
          error = e.what();
        }
      },
      Qt::BlockingQueuedConnection);
  return error;
}

void TSqlRunThread::DropCursor() {
  if (!FCursor) return;
  // Finalizing uses the connection too.
  if (FConnection) {
    std::lock_guard lock(FConnection->Guard());
    FCursor.reset();
  }
  FCursor.reset();
}
