#pragma once
// Logon and logoff over the database object factory's logon.
class TDBObjectFactory;

class TDBFacade {
 public:
  explicit TDBFacade(TDBObjectFactory* db) : FDB(db) {}
  // Disconnects, then shows the logon form; true when connected afterwards.
  bool Logon();
  // True when the connection is closed afterwards.
  bool Logoff();
  bool IsConnected() const;

 private:
  TDBObjectFactory* FDB;
};
