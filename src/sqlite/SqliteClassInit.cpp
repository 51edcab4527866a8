/*
 * Registers the SQLite role and table destination classes with TRttiUtil, each under a qualified
 * name string, after the value-parse classes they depend on.
 */
#include "sqlite/SqliteClassInit.h"

#include "infra/RttiUtil.h"
#include "sqlite/SQLiteUniProvider.h"
#include "sqlite/SqliteDBDictionary.h"
#include "sqlite/SqliteDBHelper.h"
#include "sqlite/SqliteDBLogonOption.h"
#include "sqlite/SqliteTableCreator.h"
#include "sqlite/SqliteWriter.h"
#include "sqlite/TableDestOptions.h"
#include "valueparse/ValueParseClasses.h"

void RegisterSqliteClasses() {
  // The table structure of a destination needs the kind's date parser.
  RegisterValueParseClasses();
  // Each string is the name the class is registered under, so it must match exactly the name a
  // later lookup passes.
  TRttiUtil::RegisterClass<TSqliteDBLogonOption>("USqliteDBLogonOption.TSqliteDBLogonOption");
  TRttiUtil::RegisterClass<TSqliteDBHelper>("USqliteDBHelper.TSqliteDBHelper");
  TRttiUtil::RegisterClass<TSqliteDBDictionary>("USqliteDBDictionary.TSqliteDBDictionary");
  TRttiUtil::RegisterClass<TSqliteTableCreator>("USqliteTableCreator.TSqliteTableCreator");
  TRttiUtil::RegisterClass<TSqliteWriter>("USqliteWriter.TSqliteWriter");
  TRttiUtil::RegisterClass<TTableDestOptions>("UTableDestOptions.TTableDestOptions");
  TRttiUtil::RegisterClass<TSQLiteUniProvider>("SQLiteUniProvider.TSQLiteUniProvider");
}
