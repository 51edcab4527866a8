#pragma once
// The window's thread holds the connection while a command of the main
// window uses it (the tree, "Create Table", the import wizards). The SQL
// editors step their statements on worker threads under the connection's
// guard: a command waits out a short fetch or count, but refuses while an
// editor still runs a statement, so two threads never share the connection.
#include <mutex>

class QWidget;
class TSqliteConnection;

class TConnectionLease {
 public:
  explicit TConnectionLease(TSqliteConnection* connection);
  ~TConnectionLease();
  TConnectionLease(const TConnectionLease&) = delete;
  TConnectionLease& operator=(const TConnectionLease&) = delete;

  // True when the command may go on; otherwise tells the user why not.
  bool Held(QWidget* parent) const;

 private:
  TSqliteConnection* FConnection;
  bool FHeld = false;
};
