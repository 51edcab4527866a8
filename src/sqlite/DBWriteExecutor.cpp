/*
 * The constructor and destructor are defined here, where TSqliteTransaction is a complete type,
 * which unique_ptr needs in order to destroy it.
 */
#include "sqlite/DBWriteExecutor.h"

#include "sqlite/SqliteTransaction.h"

TDBWriteExecutor::TDBWriteExecutor() = default;
TDBWriteExecutor::~TDBWriteExecutor() = default;

void TDBWriteExecutor::AdoptTransaction(std::unique_ptr<TSqliteTransaction> transaction) {
  // Any transaction held before is destroyed here.
  FTransaction = std::move(transaction);
}
