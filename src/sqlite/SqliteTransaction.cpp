/*
 * A transaction guard: the constructor starts the transaction, and the destructor rolls it back
 * unless Commit or Rollback already ran.
 */
#include "sqlite/SqliteTransaction.h"

TSqliteTransaction::TSqliteTransaction(TSqliteConnection& connection) : FConnection(connection) {
  FConnection.StartTransaction();
}

TSqliteTransaction::~TSqliteTransaction() {
  if (FDone) return;
  try {
    // Exceptions must not escape a destructor, so a failed rollback is swallowed.
    FConnection.Rollback();
  } catch (...) {
    // Nothing sensible to do while unwinding.
  }
}

void TSqliteTransaction::Rollback() {
  // The guard is marked done before rolling back, so a failing rollback is not tried again by the
  // destructor.
  FDone = true;
  FConnection.Rollback();
}

void TSqliteTransaction::Commit() {
  FConnection.Commit();
  // Marked done only after a successful commit, so a failed commit is still rolled back by the
  // destructor.
  FDone = true;
}
