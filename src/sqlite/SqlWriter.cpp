#include "sqlite/SqlWriter.h"

#include "engine/TableStruct.h"
#include "infra/StrUtil.h"

TSqlWriter::TSqlWriter() : creator_(std::make_unique<TSqlCreator>()) {}
TSqlWriter::~TSqlWriter() = default;

void TSqlWriter::SetTableStruct(TTableStruct* tableStruct) {
  tableStruct_ = tableStruct;
  creator_->SetTableStruct(tableStruct);
  SetFieldNames(tableStruct->ColumnNames);
}

void TSqlWriter::InitBySourceTableStruct(TTableStruct& tableStruct) {
  TFlatFileWriter::InitBySourceTableStruct(tableStruct);
  creator_->SetNumberFields(tableStruct.FieldTypes);
}

void TSqlWriter::ReadSourceSample(const TSampleRows& rows) { creator_->SetSampleRows(rows); }

void TSqlWriter::BeforeWork() {
  // Built before the file is opened so that a refused statement leaves no file.
  std::string statement = creator_->GetStatement();
  OpenFile();
  if (LowerCase(tableStruct_->LoadType) == "replace") WriteText(creator_->GetDeleteAllSql() + ";\r\n");
  template_ = statement + ";\r\n";
}

void TSqlWriter::NewRecord() { current_ = template_; }

void TSqlWriter::SetValue(int i, std::string_view value) {
  current_ = creator_->BindLiteral(current_, i, value);
}

void TSqlWriter::Write() { WriteText(current_); }
