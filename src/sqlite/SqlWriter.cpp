#include "sqlite/SqlWriter.h"

#include "engine/TableStruct.h"
#include "infra/Exception.h"
#include "infra/StrUtil.h"
#include "sqlite/DBObjectFactory.h"
#include "sqlite/DBTableStruct.h"
#include "sqlite/UniqueKeyProbe.h"

TSqlWriter::TSqlWriter() : FCreator(std::make_unique<TSqlCreator>()) {}
TSqlWriter::~TSqlWriter() = default;

void TSqlWriter::SetTableStruct(TTableStruct* tableStruct) {
  FTableStruct = tableStruct;
  FCreator->SetTableStruct(tableStruct);
  SetFieldNames(tableStruct->ColumnNames);
}

void TSqlWriter::InitBySourceTableStruct(TTableStruct& tableStruct) {
  TFlatFileWriter::InitBySourceTableStruct(tableStruct);
  FCreator->SetNumberFields(tableStruct.FieldTypes);
}

void TSqlWriter::ReadSourceSample(const TSampleRows& rows) { FCreator->SetSampleRows(rows); }

void TSqlWriter::BeforeWork() {
  // An upsert finds rows by its key as the database writer does: through
  // the unique constraint of exactly the key, or by an UPDATE followed by
  // an INSERT when that changed nothing.
  auto* dbStruct = dynamic_cast<TDBTableStruct*>(FTableStruct);
  const std::string key(Trim(FTableStruct->Keys));
  if (LowerCase(FTableStruct->LoadType) == "upsert" && !key.empty() && dbStruct && dbStruct->Factory())
    FCreator->SetUpsertByConflict(
        TUniqueKeyProbe::CoversExactly(dbStruct->Factory()->GetConnection(), FTableStruct->TableName, key));
  // Built before the file is opened so that a refused statement leaves no file.
  std::string statement = FCreator->GetStatement() + ";\r\n";
  if (FCreator->UpsertByUpdate()) statement += FCreator->GetInsertWhenUnchangedSql() + ";\r\n";
  const std::string loadType = LowerCase(FTableStruct->LoadType);
  FKeyIndex = loadType == "update" || loadType == "upsert" ? FCreator->KeyIndex() : -1;
  OpenFile();
  if (LowerCase(FTableStruct->LoadType) == "replace") WriteText(FCreator->GetDeleteAllSql() + ";\r\n");
  FTemplate = statement;
}

void TSqlWriter::NewRecord() { FCurrent = FTemplate; }

void TSqlWriter::SetValue(int i, std::string_view value) {
  // As the database writer: a record without a key value matches no row
  // and is not inserted either.
  if (i == FKeyIndex) {
    const std::string& field = FTableStruct->ColumnNames[i];
    if (value.data() == nullptr || FCreator->IsNullIf(field, value) ||
        (TSqlCreator::IsNumberType(FCreator->GetFieldType(i)) && Trim(value).empty()))
      throw EError("no value for update key " + field);
  }
  FCurrent = FCreator->BindLiteral(FCurrent, i, value);
}

void TSqlWriter::Write() { WriteText(FCurrent); }
