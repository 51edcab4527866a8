#pragma once
// The child tables of a table: those whose foreign keys point at it, then
// theirs, as the "Child Tables" array mode finds them in a database.
#include <string>
#include <vector>

class TSqliteConnection;

struct TChildTableLink {
  std::string Name;
  std::string Link;       // the column holding the parent's key
  std::string Reference;  // the parent column it refers to (empty: the key)
  int Parent = -1;        // index in the list; -1: the table asked about
  int Depth = 1;
};

class TChildTableFinder {
 public:
  // Parents before children (breadth first), to a depth of 10; a table
  // that refers to itself is no child of its own. Raises SQLite's error.
  static std::vector<TChildTableLink> Find(TSqliteConnection& connection, const std::string& schema,
                                           const std::string& parent);
  // Only the names, parents first; none when the database cannot say.
  static std::vector<std::string> Names(TSqliteConnection* connection, const std::string& schema,
                                        const std::string& parent);
};
