/*
 * The SQLite writer always picks the "one_by_one" executor kind.
 */
#pragma once
#include "sqlite/UniDBWriter.h"

class TSqliteWriter : public TUniDBWriter {
 public:
  std::string ChooseExecutorKind() override { return "one_by_one"; }
};
