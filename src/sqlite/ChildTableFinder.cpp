/*
 * Finds the tables whose foreign keys lead, directly or through other tables, to a given table in
 * one schema. Find first reads every foreign key of every table not named "sqlite_..." into
 * memory. It then walks breadth first from the parent, using the result list itself as the queue,
 * so each entry's Parent index points at an earlier entry. Names wraps Find and turns any failure
 * into an empty list.
 */
#include "sqlite/ChildTableFinder.h"

#include <sqlite3.h>

#include <algorithm>
#include <exception>

#include "infra/StrUtil.h"
#include "sqlite/SqliteConnection.h"
#include "sqlite/SqliteDBHelper.h"

namespace {

// Links found at this depth are kept, but tables below them are not followed.
constexpr int kMaxDepth = 10;

class TStatement {
 public:
  TStatement(sqlite3* db, const std::string& sql) {
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &FHandle, nullptr) != SQLITE_OK)
      throw ESqliteError(sql + "\r\n" + sqlite3_errmsg(db), sqlite3_extended_errcode(db));
  }
  ~TStatement() { sqlite3_finalize(FHandle); }
  TStatement(const TStatement&) = delete;
  TStatement& operator=(const TStatement&) = delete;
  sqlite3_stmt* Handle() const { return FHandle; }
  std::string Text(int column) const {
    const unsigned char* t = sqlite3_column_text(FHandle, column);
    return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
  }

 private:
  sqlite3_stmt* FHandle = nullptr;
};

struct TLinkInfo {
  std::string Child, Parent, From, To;
};

}  // namespace

std::vector<TChildTableLink> TChildTableFinder::Find(TSqliteConnection& connection, const std::string& schema,
                                                     const std::string& parent) {
  sqlite3* db = connection.Handle();
  const std::string s = schema.empty() ? std::string("main") : schema;
  TSqliteDBHelper helper;
  std::vector<TLinkInfo> links;
  {
    // The escape makes "_" literal, so only names starting with "sqlite_" are skipped.
    TStatement tables(db, "select name from " + helper.QuoteName(s) +
                              ".sqlite_master where type = 'table' and name not like 'sqlite\\_%' escape '\\'");
    TStatement fks(db, "select \"table\", \"from\", \"to\" from pragma_foreign_key_list(?1, ?2)");
    while (sqlite3_step(tables.Handle()) == SQLITE_ROW) {
      const std::string child = tables.Text(0);
      // SQLITE_TRANSIENT makes SQLite copy the text, since child goes out of scope with each pass
      // of the loop.
      sqlite3_bind_text(fks.Handle(), 1, child.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(fks.Handle(), 2, s.c_str(), -1, SQLITE_TRANSIENT);
      while (sqlite3_step(fks.Handle()) == SQLITE_ROW) links.push_back({child, fks.Text(0), fks.Text(1), fks.Text(2)});
      sqlite3_reset(fks.Handle());
    }
  }
  std::vector<TChildTableLink> found;
  std::vector<std::string> parents = {parent};
  for (std::size_t p = 0; p < parents.size(); ++p) {
    // parents[0] is the table asked about and parents[p] is found[p-1], so the entry for
    // parents[p] is at index p-1; -1 stands for the table asked about.
    const int parentIndex = static_cast<int>(p) - 1;
    const int depth = parentIndex < 0 ? 1 : found[static_cast<std::size_t>(parentIndex)].Depth + 1;
    if (depth > kMaxDepth) continue;
    for (const TLinkInfo& l : links) {
      if (!SameText(l.Parent, parents[p]) || SameText(l.Child, parents[p])) continue;
      // A table reached by several paths is kept once, at the first place it is reached, which in
      // breadth-first order is its shallowest.
      if (std::any_of(found.begin(), found.end(), [&](const TChildTableLink& t) { return SameText(t.Name, l.Child); }))
        continue;
      found.push_back({l.Child, l.From, l.To, parentIndex, depth});
      parents.push_back(l.Child);
    }
  }
  return found;
}

std::vector<std::string> TChildTableFinder::Names(TSqliteConnection* connection, const std::string& schema,
                                                  const std::string& parent) {
  std::vector<std::string> names;
  if (!connection || !connection->Connected()) return names;
  try {
    for (const TChildTableLink& l : Find(*connection, schema, parent)) names.push_back(l.Name);
  } catch (const std::exception&) {
    names.clear();
  }
  return names;
}
