// The connection's journal choice must never change how a database file is
// stored: only the default rollback journal is traded for a truncated one.
#include "TestDb.h"

class ConnectionJournalTest : public TTempDbTest {};

TEST_F(ConnectionJournalTest, RollbackJournalIsTruncatedAndWalIsKept) {
  EXPECT_EQ(Scalar("PRAGMA journal_mode"), "truncate");

  Exec("PRAGMA journal_mode=WAL");
  conn_->Close();
  conn_->Connect();
  EXPECT_EQ(Scalar("PRAGMA journal_mode"), "wal");
}
