/*
 * Runs "Create Table" for a create-table command, filled with the command's proposed columns and
 * schema. On creation it writes the name the user chose back into the command.
 */
#include "ui/target/CreateTableWindow.h"

#include "sqlite/CreateTableCommand.h"
#include "sqlite/TableCreateHelper.h"
#include "ui/target/CreateTableDlg.h"

bool TCreateTableWindow::Run(TCreateTableCommand& command) {
  TCreateTableDlg dialog(*command.TableCreator(), command.Dictionary(), FPrompts, FParent);
  const TTableCreateHelper* helper = command.CreateHelper();
  dialog.FillFromProposals(command.ProposedColumns(), command.GetTableName(), helper ? helper->Schema : "");
  Show(dialog);
  // A dialog closed without creating leaves the command's table name unchanged.
  if (!dialog.Created()) return false;
  command.SetTableName(dialog.TableName());
  return true;
}

void TCreateTableWindow::Show(TCreateTableDlg& dialog) { dialog.exec(); }
