#pragma once
// The SQL editor's worker: scripts, the query's first rows, further fetches
// and the count run on one thread of their own, so the window never waits for
// a statement and the live statement is stepped by that thread only. Answers
// come back to the listener on the thread that made the request.
#include <QObject>
#include <QThread>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sqlite/SqliteCursor.h"

class TSqliteConnection;

class TSqlRunListener {
 public:
  virtual ~TSqlRunListener() = default;
  virtual void RunProgress(std::int64_t total) = 0;
  // error is empty when every statement ran.
  virtual void ScriptFinished(std::int64_t total, const std::string& error) = 0;
  // Before a ScriptFinished with an error: how many statements ran before the failing one.
  virtual void ScriptFailedAt(int statementsRun) { (void)statementsRun; }
  // sql: the statement opened (a script's last one).
  virtual void QueryOpened(std::int64_t total, const std::string& sql, std::vector<TSqliteColumn> columns,
                           std::vector<TSqliteRow> rows, bool atEnd, const std::string& editTable) = 0;
  virtual void QueryFailed(std::int64_t total, const std::string& error) = 0;
  virtual void RowsFetched(std::vector<TSqliteRow> rows, bool atEnd, const std::string& error) = 0;
  // A portion of FetchAll; done with its last one (at the end, stopped or failed).
  virtual void AllFetched(std::vector<TSqliteRow> rows, bool done, bool atEnd, const std::string& error) = 0;
  // count < 0 when counting failed.
  virtual void Counted(std::int64_t count) = 0;
};

class TSqlRunThread : public QObject {
  Q_OBJECT
 public:
  static constexpr int kFetchRows = 50;
  // Rows handed to the window at a time while every row is fetched.
  static constexpr int kFetchAllRows = 20000;

  TSqlRunThread(TSqliteConnection* connection, TSqlRunListener* listener, QObject* parent = nullptr);
  ~TSqlRunThread() override;

  // Runs the statements; a last one that returns rows is opened as the query.
  void RunScript(const std::string& script);
  void OpenQuery(const std::string& sql);
  // The rows of the statement by its own count statement; asked for apart
  // from the query so that the first rows need not share the machine with it.
  void Count(const std::string& sql);
  // Ends a count (its answer never comes): work the user waits for goes first.
  void CancelCount();
  // The next rows of the open query.
  void FetchMore();
  // Every remaining row, in portions (AllFetched); Interrupt stops it.
  void FetchAll();
  // Writes one value back by rowid; waits for the worker. Empty on success.
  std::string UpdateCell(const std::string& table, const std::string& column, std::int64_t rowId,
                         const TSqliteCell& value);
  // Ends the statement the worker runs now (the count included).
  void Interrupt();

 private:
  template <class F>
  void Post(F&& work);
  template <class F>
  void Answer(F&& answer);
  void OpenOnWorker(int generation, std::int64_t total, const std::string& sql);
  void DropCursor();
  // Engine work under the connection's guard, stoppable by Interrupt and by
  // any later request.
  template <class F>
  void Guarded(int generation, F&& work, int countGeneration = -1);
  struct TStopContext {
    const TSqlRunThread* Thread;
    int Generation;
    int CountGeneration;  // -1 for work other than a count
  };
  static int StopRequested(void* context);

  TSqliteConnection* FConnection;
  TSqlRunListener* FListener;
  QThread FThread;
  QObject* FContext;                       // lives on FThread
  std::unique_ptr<TSqliteCursor> FCursor;  // used on FThread only
  std::atomic<bool> FStop{false};
  std::atomic<int> FGeneration{0};        // answers of an older request are dropped
  std::atomic<int> FCountGeneration{0};   // likewise for counts
  std::atomic<int> FPortionsOnTheWay{0};  // of FetchAll, not taken by the window yet
  std::atomic<bool> FDrained{false};      // the thread's last work is done
};
