#include "sqlite/SqliteTransaction.h"

TSqliteTransaction::TSqliteTransaction(TSqliteConnection& connection) : connection_(connection) {
  connection_.StartTransaction();
}

TSqliteTransaction::~TSqliteTransaction() {
  if (done_) return;
  try {
    connection_.Rollback();
  } catch (...) {
    // Nothing sensible to do while unwinding.
  }
}

void TSqliteTransaction::Rollback() {
  done_ = true;
  connection_.Rollback();
}

void TSqliteTransaction::Commit() {
  connection_.Commit();
  done_ = true;
}
