#pragma once
// Runs SQL text statement by statement with the engine's own boundaries
// (prepare and its tail), so triggers and strings holding ";" run whole.
// Stops at the first failing statement; the ones after it do not run.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TSqliteConnection;

class TSqliteScriptRunner {
 public:
  explicit TSqliteScriptRunner(TSqliteConnection* connection) : FConnection(connection) {}

  // Called after a statement whenever the affected-row total is an exact
  // multiple of 1000.
  void SetProgress(std::function<void(std::int64_t total)> progress) { FProgress = std::move(progress); }
  // Asked before each statement: a script of many short statements stops
  // between them (a long one is the connection's progress handler's job).
  void SetStop(std::function<bool()> stop) { FStop = std::move(stop); }

  // Raises ESqliteError with the failing statement's message. With
  // leaveLastQuery, a last statement that returns rows is not run: its text
  // is left in LastQuery() for the caller to open.
  void Run(std::string_view script, bool leaveLastQuery = false);
  // Rows changed by the statements that returned no rows.
  std::int64_t TotalAffected() const { return FTotal; }
  int StatementsRun() const { return FStatementsRun; }
  const std::string& LastQuery() const { return FLastQuery; }

  // The statements of a text as the engine would cut them, each with its
  // ";" and without surrounding blanks; needs no connection.
  static std::vector<std::string> Split(std::string_view script);

 private:
  TSqliteConnection* FConnection;
  std::function<void(std::int64_t)> FProgress;
  std::function<bool()> FStop;
  std::int64_t FTotal = 0;
  int FStatementsRun = 0;
  std::string FLastQuery;
};
