/*
 * SetFactory must come first, because FillStruct reads the dictionary and the connection through
 * the factory. The database types come from the dictionary. The names and field types come from
 * running a query with "where 1=0", which returns columns but no rows.
 */
#include "sqlite/DBTableStruct.h"

#include "infra/Log.h"
#include "sqlite/DBDictionary.h"
#include "sqlite/DBObjectFactory.h"
#include "sqlite/SqliteQuery.h"

void TDBTableStruct::SetFactory(TDBObjectFactory* factory) {
  FFactory = factory;
  SetDBType(factory->GetDBType());
}

void TDBTableStruct::FillStruct() {
  TLogger* log = TLog::GetLogger();
  log->Info("TDBTableStruct.FillStruct, DBType: " + DBType());
  TDBDictionary* dictionary = FFactory->GetDictionary();
  AllFieldDBTypes = dictionary->GetDBFieldTypes(Schema, TableName);
  log->Info("TDBTableStruct.FillStruct, GetFieldDBTypes: " + Schema + "." + TableName);
  std::string probe = "select * from " + dictionary->GetQualifiedName(Schema, TableName) + " where 1=0";
  TSqliteQuery q(FFactory->GetConnection());
  q.SetSql(probe);
  q.Execute();
  // The lists are cleared so that a repeated fill does not append to the previous one.
  AllFieldNames.clear();
  ColumnNames.clear();
  FieldTypes.clear();
  for (int i = 0; i < q.FieldCount(); ++i) {
    const TSqliteField& f = q.Field(i);
    AllFieldNames.push_back(f.Name);
    ColumnNames.push_back(f.Name);
    FieldTypes[f.Name] = f.DataType;
  }
  log->Info("TDBTableStruct.FillStruct, FetchFieldNamesAndTypes: " + probe);
}
