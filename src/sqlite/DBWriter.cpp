#include "sqlite/DBWriter.h"

#include "engine/TableStruct.h"

TDBWriter::TDBWriter() : creator_(std::make_unique<TSqlCreator>()) {}
TDBWriter::~TDBWriter() = default;

void TDBWriter::SetTableStruct(TTableStruct* tableStruct) {
  tableStruct_ = tableStruct;
  creator_->SetTableStruct(tableStruct);
}

std::vector<std::string> TDBWriter::GetFieldNames() { return tableStruct_->ColumnNames; }

std::string TDBWriter::GetDescription() { return "To Table: " + creator_->GetQualifiedTableName(); }

bool TDBWriter::NeedsSourceSample() { return tableStruct_->HasAutoDetectFormats(); }

void TDBWriter::ReadSourceSample(const TSampleRows& rows) { tableStruct_->ReadSourceSample(rows); }
