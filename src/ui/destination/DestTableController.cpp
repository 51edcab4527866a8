/*
 * Moves the table destination's table settings between the options object and the table view. The
 * view is built over the destination's database factory, or over null when the options are of
 * another type. Loading runs with view events held off and sets the stored values in order; saving
 * reads the same fields back into the options.
 */
#include "ui/destination/DestTableController.h"

#include "sqlite/DBTableStruct.h"
#include "sqlite/TableDestOptions.h"
#include "ui/destination/DestTableView.h"
#include "ui/destination/TableDestUIPackage.h"

TDestTableView* TDestTableController::TableView() const { return static_cast<TDestTableView*>(View()); }

TTableDestOptions* TDestTableController::DestOptions() const { return dynamic_cast<TTableDestOptions*>(Options()); }

void TDestTableController::InitUI() {
  auto* package = CastPackage<TDestTableUIPackage>(UIPackage());
  TTableDestOptions* options = DestOptions();
  SetView(std::make_unique<TDestTableView>(Prompts(), *package, options ? options->TableStruct().Factory() : nullptr));
}

void TDestTableController::LoadOptionsToView() {
  TTableDestOptions* options = DestOptions();
  if (!options) return;
  const TDestTableOptions& t = options->TableOptions;
  TDestTableView* view = TableView();
  TEventsDisabledScope quiet(view);
  // The schema must come first, because SwitchSchema refills the table list that SelectTable
  // searches. The table must come before the update key, because selecting a table refills the key
  // list.
  view->SwitchSchema(options->SchemaOptions.Schema);
  view->SelectTable(t.TableName);
  view->SelectLoadType(t.LoadType);
  view->SelectUpdateKey(t.UpdateKey);
  view->SetSaveToSql(t.SaveToSql);
  view->SetSqlFileName(t.SqlFileName);
  view->SetEncoding(t.SqlFileEncoding);
}

void TDestTableController::SaveViewToOptions() {
  TTableDestOptions* options = DestOptions();
  if (!options) return;
  TDestTableOptions& t = options->TableOptions;
  const TDestTableView* view = TableView();
  t.TableName = view->TableName();
  t.LoadType = view->LoadType();
  t.UpdateKey = view->UpdateKey();
  t.SaveToSql = view->SaveToSql();
  t.SqlFileName = view->SqlFileName();
  t.SqlFileEncoding = view->Encoding();
}
