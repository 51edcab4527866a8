#pragma once
// A consistent copy of a database file made by SQLite itself: it takes the
// locks, rolls back a hot journal left by a killed writer and includes what
// a WAL holds, so the copy reads as the next connection would.
#include <string>

class TSqliteBackup {
 public:
  // Writes the copy to target (replaced); raises EError naming the source.
  static void CopyFile(const std::string& source, const std::string& target);
};
