#include "sqlite/CreateTableCommand.h"

#include "sqlite/CreateTableDialog.h"
#include "sqlite/TableCreateHelper.h"
#include "sqlite/TableCreator.h"

bool TCreateTableCommand::ShowForSource() {
  tableName_ = helper_->DefaultTableName;
  if (helper_->ProposedColumns().Count() > 0)
    proposed_ = helper_->ProposedColumns();
  else
    proposed_ = helper_->ProposalsFromPlainNames(creator_->DefaultColumnType());
  return dialog_ && dialog_->Run(*this);
}
