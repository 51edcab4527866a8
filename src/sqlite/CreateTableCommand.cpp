/*
 * Seeds the dialog's table name and column proposals from the helper, falling back to plain names
 * with the creator's default type, then runs the dialog.
 */
#include "sqlite/CreateTableCommand.h"

#include "sqlite/CreateTableDialog.h"
#include "sqlite/TableCreateHelper.h"
#include "sqlite/TableCreator.h"

bool TCreateTableCommand::ShowForSource() {
  FTableName = FHelper->DefaultTableName;
  if (FHelper->ProposedColumns().Count() > 0)
    FProposed = FHelper->ProposedColumns();
  else
    FProposed = FHelper->ProposalsFromPlainNames(FCreator->DefaultColumnType());
  return FDialog && FDialog->Run(*this);
}
