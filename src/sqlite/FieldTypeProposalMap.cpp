#include "sqlite/FieldTypeProposalMap.h"

TFieldTypeProposalMap::TFieldTypeProposalMap() {
  tables_["sqlite"] = {{"integer", "integer"},   {"largeint", "bigint"},  {"bytes", "string"},
                       {"boolean", "boolean"},   {"string", "varchar(255)"},
                       {"datetime", "datetime"}, {"date", "date"},        {"time", "time"},
                       {"float", "double"},      {"blob", "blob"},
                       {"widestring", "vargraphic(255)"},                 {"memo", "text"},
                       {"unknown", "varchar(255)"},                       {"timestamp", "timestamp"}};
  for (const char* kind : {"access", "mssql", "oracle", "mysql", "db2", "postgres", "dbf"})
    tables_[kind];
  SetDBType("sqlite");
}

void TFieldTypeProposalMap::SetDBType(const std::string& kind) { current_ = &tables_[kind]; }

std::string TFieldTypeProposalMap::Propose(const std::string& type) const {
  auto it = current_->find(type);
  if (it != current_->end()) return it->second;
  it = current_->find("unknown");
  return it == current_->end() ? std::string() : it->second;
}
