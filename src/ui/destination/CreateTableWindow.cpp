#include "ui/destination/CreateTableWindow.h"

#include "app/ChildTablesDesign.h"
#include "json/JsonReader.h"
#include "json/JsonSourceOptions.h"
#include "sqlite/CreateTableCommand.h"
#include "sqlite/TableCreateHelper.h"
#include "ui/destination/CreateTableDlg.h"

namespace {
// A reader over every record of the source as the command line reads it:
// members first met late still become columns.
TCreateTableDlg::TReaderMaker ScanSourceOf(TSourceOptions* options) {
  auto* json = dynamic_cast<TJsonSourceOptions*>(options);
  if (!json || json->SourceFile.empty()) return {};
  return [options]() -> std::unique_ptr<TDataReader> { return TChildTablesDesign::ReaderFor(options); };
}
}  // namespace

bool TCreateTableWindow::Run(TCreateTableCommand& command) {
  TCreateTableDlg dialog(*command.TableCreator(), command.Dictionary(), FPrompts, FParent);
  const TTableCreateHelper* helper = command.CreateHelper();
  dialog.FillFromProposals(command.ProposedColumns(), command.GetTableName(), helper ? helper->Schema : "");
  dialog.SetScanSource(ScanSourceOf(command.SourceOptions()));
  if (TChildTablesDesign::On(command.SourceOptions())) {
    // The child tables need every record's arrays: the pass starts with the
    // dialog, on its worker, and OK waits for it.
    dialog.SetChildTables(true);
    dialog.ScanWhenShown();
  }
  Show(dialog);
  if (!dialog.Created()) return false;
  command.SetTableName(dialog.TableName());
  return true;
}

void TCreateTableWindow::Show(TCreateTableDlg& dialog) { dialog.exec(); }
