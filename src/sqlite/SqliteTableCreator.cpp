/*
 * SQLite specifics for TTableCreator: a SQLite DB helper, a quoted DEFAULT text clause, and the
 * column and LOB type lists. The constructor calls Initialize, which relies on these overrides.
 */
#include "sqlite/SqliteTableCreator.h"

#include "sqlite/SqliteDBHelper.h"

TSqliteTableCreator::TSqliteTableCreator() { Initialize(); }

std::unique_ptr<TDBHelper> TSqliteTableCreator::CreateDBHelper() { return std::make_unique<TSqliteDBHelper>(); }

// Each single quote is doubled: a default of O'Brien becomes DEFAULT 'O''Brien'. The value is
// always written as a text literal.
std::string TSqliteTableCreator::GetDefaultClause() {
  std::string text;
  for (char c : CurrentColumn().DefaultValue) {
    if (c == '\'') text.push_back('\'');
    text.push_back(c);
  }
  return " DEFAULT '" + text + "' ";
}

void TSqliteTableCreator::FillTypeList() {
  FTypeList = {"NVARCHAR(255)", "VARCHAR(255)", "NCHAR(255)", "CHAR(255)", "DATE",  "DATETIME", "NUMERIC",
               "INTEGER",       "BOOLEAN",      "REAL",       "TEXT",      "NTEXT", "BLOB",     "CLOB"};
  // This is the column type used when a column has no type of its own, unless a setting overrides
  // it later in Initialize.
  FDefaultColumnType = "NVARCHAR(255)";
}

void TSqliteTableCreator::FillLobTypeList() { FLobTypeList = {"BLOB", "CLOB", "TEXT", "NTEXT"}; }
