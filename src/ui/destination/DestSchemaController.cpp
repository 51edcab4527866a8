/*
 * Connects the table destination's schema choice to its options. InitUI builds the schema view
 * over the dictionary of the destination's database factory. LoadOptionsToView selects the stored
 * schema with view events held off, and SaveViewToOptions writes the combo's text back. Loading
 * and saving do nothing when the options are not table destination options.
 */
#include "ui/destination/DestSchemaController.h"

#include "sqlite/DBObjectFactory.h"
#include "sqlite/DBTableStruct.h"
#include "sqlite/TableDestOptions.h"
#include "ui/destination/DestSchemaView.h"
#include "ui/destination/TableDestUIPackage.h"

TDestSchemaView* TDestSchemaController::SchemaView() const { return static_cast<TDestSchemaView*>(View()); }

TTableDestOptions* TDestSchemaController::DestOptions() const { return dynamic_cast<TTableDestOptions*>(Options()); }

void TDestSchemaController::InitUI() {
  auto* package = CastPackage<TDestSchemaUIPackage>(UIPackage());
  TTableDestOptions* options = DestOptions();
  // With no table destination options there is no dictionary, and the view then hides the schema
  // row.
  TDBObjectFactory* db = options ? options->TableStruct().Factory() : nullptr;
  SetView(std::make_unique<TDestSchemaView>(Prompts(), *package, db ? db->GetDictionary() : nullptr));
}

void TDestSchemaController::LoadOptionsToView() {
  if (!DestOptions()) return;
  // Keeps SelectSchema from being reported as if the user had picked a schema.
  TEventsDisabledScope quiet(View());
  SchemaView()->SelectSchema(DestOptions()->SchemaOptions.Schema);
}

void TDestSchemaController::SaveViewToOptions() {
  if (DestOptions()) DestOptions()->SchemaOptions.Schema = SchemaView()->Schema();
}
