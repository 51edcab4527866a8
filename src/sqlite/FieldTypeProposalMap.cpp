/*
 * The constructor fills the SQLite table, adds empty tables for the other kinds and selects
 * SQLite. Propose looks in the selected table and falls back to its "unknown" entry.
 */
#include "sqlite/FieldTypeProposalMap.h"

TFieldTypeProposalMap::TFieldTypeProposalMap() {
  FTables["sqlite"] = {{"integer", "integer"},
                       {"largeint", "bigint"},
                       {"bytes", "string"},
                       {"boolean", "boolean"},
                       {"string", "varchar(255)"},
                       {"datetime", "datetime"},
                       {"date", "date"},
                       {"time", "time"},
                       {"float", "double"},
                       {"blob", "blob"},
                       {"widestring", "vargraphic(255)"},
                       {"memo", "text"},
                       {"unknown", "varchar(255)"},
                       {"timestamp", "timestamp"}};
  // operator[] inserts an empty table, so selecting these kinds gives empty proposals.
  for (const char* kind : {"access", "mssql", "oracle", "mysql", "db2", "postgres", "dbf"}) FTables[kind];
  SetDBType("sqlite");
}

// An unlisted kind gets a new empty table; the pointer stays valid because std::map nodes never
// move.
void TFieldTypeProposalMap::SetDBType(const std::string& kind) { FCurrent = &FTables[kind]; }

std::string TFieldTypeProposalMap::Propose(const std::string& type) const {
  auto it = FCurrent->find(type);
  if (it != FCurrent->end()) return it->second;
  it = FCurrent->find("unknown");
  // For SQLite, "float" gives "double" and an unlisted "xyz" gives "varchar(255)"; a table without
  // "unknown" gives an empty string.
  return it == FCurrent->end() ? std::string() : it->second;
}
