/*
 * Creates kind-specific objects by class name: the kind comes from the connection's provider, or
 * from "SQLite" when no connection is set.
 */
#include "sqlite/DBConvertObjectFactory.h"

#include "infra/RttiUtil.h"
#include "sqlite/SqliteConnection.h"
#include "sqlite/UniDBWriter.h"
#include "valueparse/DateFormatParser.h"

std::string TDBConvertObjectFactory::GetDBType() const {
  return NormalizeDBKind(FConnection ? FConnection->ProviderName() : std::string("SQLite"));
}

std::unique_ptr<TUniDBWriter> TDBConvertObjectFactory::CreateWriter() const {
  auto writer = TRttiUtil::Create<TUniDBWriter>(KindClassName(GetDBType(), "Writer"));
  // The writer's query gets the factory's connection, which is null if none was set.
  writer->Query()->SetConnection(FConnection);
  return writer;
}

std::unique_ptr<TDateFormatParser> TDBConvertObjectFactory::CreateDateFormatParser() const {
  return TRttiUtil::Create<TDateFormatParser>(KindClassName(GetDBType(), "DateFormatParser"));
}
