/*
 * Lists the tables or views of a schema by querying the SQLite connection's catalogue metadata.
 */
#include "sqlite/UniDBDictionary.h"

#include "sqlite/SqliteConnection.h"
#include "sqlite/SqliteMetaData.h"

std::string TUniDBDictionary::GetConnectionText() { return Connection()->Database(); }

// Limits the Tables metadata to the connection's database, the prepared schema name and the given
// type, then collects TABLE_NAME from each row in order.
std::vector<std::string> TUniDBDictionary::GetObjects(const std::string& schema, const char* type) {
  TSqliteMetaData md(Connection());
  md.SetKind("Tables");
  md.SetRestriction("TABLE_CATALOG", Connection()->Database());
  md.SetRestriction("TABLE_SCHEMA", PrepareName(schema));
  md.SetRestriction("TABLE_TYPE", type);
  std::vector<std::string> names;
  for (md.Open(); !md.Eof(); md.Next()) names.push_back(md.AsString("TABLE_NAME"));
  return names;
}

std::vector<std::string> TUniDBDictionary::GetTables(const std::string& schema) { return GetObjects(schema, "TABLE"); }

std::vector<std::string> TUniDBDictionary::GetViews(const std::string& schema) { return GetObjects(schema, "VIEW"); }
