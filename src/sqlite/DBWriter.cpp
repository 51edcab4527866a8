/*
 * The writer owns its SQL creator from construction. SetTableStruct must come before the other
 * methods, since each of them dereferences the table struct or uses the creator's table.
 */
#include "sqlite/DBWriter.h"

#include "engine/TableStruct.h"

TDBWriter::TDBWriter() : FCreator(std::make_unique<TSqlCreator>()) {}
TDBWriter::~TDBWriter() = default;

void TDBWriter::SetTableStruct(TTableStruct* tableStruct) {
  FTableStruct = tableStruct;
  FCreator->SetTableStruct(tableStruct);
}

// Returns a copy of the structure's column names.
std::vector<std::string> TDBWriter::GetFieldNames() { return FTableStruct->ColumnNames; }

std::string TDBWriter::GetDescription() { return "To Table: " + FCreator->GetQualifiedTableName(); }

bool TDBWriter::NeedsSourceSample() { return FTableStruct->HasAutoDetectFormats(); }

void TDBWriter::ReadSourceSample(const TSampleRows& rows) { FTableStruct->ReadSourceSample(rows); }
