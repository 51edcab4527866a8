#pragma once
// The window's thread holds the connection while a command of the main
// window uses it (the tree, "Create Table", the import wizards). The SQL
// editors step their statements on worker threads under the connection's
// guard: a lease waits out a short fetch or count, but is refused while an
// editor still runs a statement, so two threads never share the connection.
class TSqliteConnection;

class TConnectionLease {
 public:
  static constexpr const char* kBusyMessage = "An SQL editor is still running a statement. Stop it first.";

  explicit TConnectionLease(TSqliteConnection* connection);
  ~TConnectionLease();
  TConnectionLease(const TConnectionLease&) = delete;
  TConnectionLease& operator=(const TConnectionLease&) = delete;

  // True when the command may go on (also when there is no connection).
  bool Held() const { return FHeld || !FConnection; }

  // What works on the connection from a worker of its own (an SQL editor):
  // registered while it lives, so that a lease can tell a running statement,
  // which refuses it, from a record count that gives way.
  class TUser {
   public:
    virtual ~TUser() = default;
    virtual bool IsRunning() const = 0;
    virtual void StopCount() = 0;
  };
  // On the window's thread, as the leases.
  static void Register(TUser* user);
  static void Unregister(TUser* user);

  // Hands the leases this thread holds on a connection to an SQL editor shown
  // from within them (a modal "View"), and takes them back afterwards.
  class TPause {
   public:
    explicit TPause(TSqliteConnection* connection);
    ~TPause();
    TPause(const TPause&) = delete;
    TPause& operator=(const TPause&) = delete;

   private:
    TSqliteConnection* FConnection;
    int FReleased = 0;
  };

 private:
  TSqliteConnection* FConnection;
  bool FHeld = false;
};
