#include "sqlite/SqlWriter.h"

#include "engine/TableStruct.h"
#include "infra/StrUtil.h"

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
  // Built before the file is opened so that a refused statement leaves no file.
  std::string statement = FCreator->GetStatement();
  OpenFile();
  if (LowerCase(FTableStruct->LoadType) == "replace") WriteText(FCreator->GetDeleteAllSql() + ";\r\n");
  FTemplate = statement + ";\r\n";
}

void TSqlWriter::NewRecord() { FCurrent = FTemplate; }

void TSqlWriter::SetValue(int i, std::string_view value) { FCurrent = FCreator->BindLiteral(FCurrent, i, value); }

void TSqlWriter::Write() { WriteText(FCurrent); }
