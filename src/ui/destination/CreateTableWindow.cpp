#include "ui/destination/CreateTableWindow.h"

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
  return [file = json->SourceFile, item = json->DataItem, level = json->Sublevel, recordOn = json->RecordOn,
          mode = json->ArrayDataMode]() -> std::unique_ptr<TDataReader> {
    auto reader = std::make_unique<TJsonReader>();
    reader->SetFileName(file);
    reader->DataItem = item;
    reader->SubLevel = level;
    reader->RecordOn = recordOn;
    reader->ArrayDataMode = mode;
    reader->GrowColumns = true;
    return reader;
  };
}
}  // namespace

bool TCreateTableWindow::Run(TCreateTableCommand& command) {
  TCreateTableDlg dialog(*command.TableCreator(), command.Dictionary(), FPrompts, FParent);
  const TTableCreateHelper* helper = command.CreateHelper();
  dialog.FillFromProposals(command.ProposedColumns(), command.GetTableName(), helper ? helper->Schema : "");
  dialog.SetScanSource(ScanSourceOf(command.SourceOptions()));
  Show(dialog);
  if (!dialog.Created()) return false;
  command.SetTableName(dialog.TableName());
  return true;
}

void TCreateTableWindow::Show(TCreateTableDlg& dialog) { dialog.exec(); }
