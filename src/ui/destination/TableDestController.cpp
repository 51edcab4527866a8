/*
 * Composes the table destination from a schema sub-controller and a table sub-controller, passing
 * the options to both and binding each one to its part of the UI package. A schema change switches
 * the table view to the new schema, and a table change goes to ViewChanged. ViewData shows either
 * the SQL file or a select-all statement for the chosen table.
 */
#include "ui/destination/TableDestController.h"

#include "engine/SourceOptions.h"
#include "sqlite/DBDictionary.h"
#include "sqlite/TableDestOptions.h"
#include "ui/common/Prompts.h"
#include "ui/destination/DestSchemaController.h"
#include "ui/destination/DestSchemaView.h"
#include "ui/destination/DestTableController.h"
#include "ui/destination/DestTableView.h"
#include "ui/destination/TableDestUIPackage.h"

TTableDestController::TTableDestController()
    : FSchema(std::make_unique<TDestSchemaController>()), FTable(std::make_unique<TDestTableController>()) {
  AddSubController(FSchema.get());
  AddSubController(FTable.get());
  FSchema->SetOnChange([this](QObject*) { FTable->TableView()->SwitchSchema(FSchema->SchemaView()->Schema()); });
  FTable->SetOnChange([this](QObject* sender) { ViewChanged(sender); });
}

TTableDestController::~TTableDestController() = default;

TTableDestOptions* TTableDestController::DestOptions() const { return dynamic_cast<TTableDestOptions*>(Options()); }

void TTableDestController::SetOptions(TObject* options) {
  TDestController::SetOptions(options);
  FSchema->SetOptions(options);
  FTable->SetOptions(options);
}

void TTableDestController::InitUIForSubControllers() {
  auto* package = CastPackage<TTableDestUIPackage>(UIPackage());
  FSchema->Init(package->SchemaPart());
  FTable->Init(package->TablePart());
  FTable->TableView()->SetSourceOptions(SourceOptions());
}

void TTableDestController::SourceChanged() {
  TSourceOptions* source = SourceOptions();
  // Without source options there is nothing to preselect.
  if (!source) return;
  TDestTableView* view = FTable->TableView();
  view->SetSourceOptions(source);
  // The item as the source options name it ("{}|data" names it "data"),
  // as "Create Table" proposes it.
  view->PreselectTable(source->ItemName.empty() ? source->GetItemName() : source->ItemName);
}

void TTableDestController::ViewData() {
  TTableDestOptions* options = DestOptions();
  if (!options) return;
  TDestTableView* view = FTable->TableView();
  QWidget* parent = view->Window();
  const TDestTableOptions& t = options->TableOptions;
  // With Save To SQL File on, the file is shown instead of a statement for the database.
  if (t.SaveToSql) return Prompts().ShowFile(parent, t.SqlFileName);
  // Without a dictionary no select statement can be built, so nothing is shown.
  if (!view->Dictionary()) return;
  Prompts().ShowSql(parent, view->Dictionary()->GetSelectAllSql(options->SchemaOptions.Schema, t.TableName));
}
