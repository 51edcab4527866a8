/*
 * Drives the columns map of a table destination. It builds the view, fills the rows from the
 * source file's columns and the choices from the destination table's fields, then maps them
 * automatically, with date formats detected from the sample rows. SourceChanged rereads the file's
 * columns every time, while DestChanged rereads them only if none were read yet and also refreshes
 * the table's fields. Saving and loading go through SaveFieldMap and LoadFieldMap, and
 * ValidateOptions checks the update key only for Update and Upsert.
 */
#include "ui/destination/TableFieldMapController.h"

#include <QTableView>
#include <exception>

#include "engine/SourceOptions.h"
#include "infra/FileUtil.h"
#include "infra/StrUtil.h"
#include "json/FileSourceOptions.h"
#include "sqlite/TableDestOptions.h"
#include "ui/common/Prompts.h"
#include "ui/destination/FieldMapModel.h"
#include "ui/destination/FieldMapRules.h"
#include "ui/destination/FieldMapUIPackage.h"
#include "ui/destination/TableFieldMapView.h"
#include "valueparse/DateFormatMatcher.h"

namespace {
// A shared empty list for the branches that have no source, table or parser; returning a reference
// to a static avoids a dangling temporary.
const std::vector<std::string>& NoNames() {
  static const std::vector<std::string> none;
  return none;
}
}  // namespace

TTableFieldMapView* TTableFieldMapController::MapView() const { return static_cast<TTableFieldMapView*>(View()); }

void TTableFieldMapController::SetDestOptions(TDestOptions* dest) {
  TFieldMapController::SetDestOptions(dest);
  // Null when the destination is not table options; the members below then skip their table work.
  FTableDest = dynamic_cast<TTableDestOptions*>(dest);
}

void TTableFieldMapController::InitUI() {
  auto* package = CastPackage<TFieldMapUIPackage>(UIPackage());
  auto view = std::make_unique<TTableFieldMapView>(Prompts(), *package);
  // Picking a field by hand re-detects that row's date format, and an empty result clears any
  // format set earlier.
  view->OnTableFieldPicked = [this](int row, const std::string& name) {
    const std::string format = DetectFormat(name, row);
    MapView()->Model().Edit([&](TFieldMapRows& map) { map.Rows[row].Format = format; });
  };
  TDateFormatMatcher* matcher = DestOptions() ? DestOptions()->DateFormatMatcher() : nullptr;
  TDateFormatParser* parser = matcher ? matcher->GetParser() : nullptr;
  // An empty list hides the format column (see TTableFieldMapView::SetFormats).
  view->SetFormats(parser ? parser->FormatNames() : NoNames());
  SetView(std::move(view));
}

std::string TTableFieldMapController::DetectFormat(const std::string& tableField, int row) {
  TDateFormatMatcher* matcher = DestOptions() ? DestOptions()->DateFormatMatcher() : nullptr;
  TSourceOptions* source = SourceOptions();
  // An empty format is returned when there is no matcher, no source or no field name.
  if (!matcher || !source || tableField.empty()) return {};
  return matcher->MatchFormat(tableField, row, source->SampleRows);
}

void TTableFieldMapController::RefreshTableStruct() {
  if (!FTableDest) return;
  TDBTableStruct& s = FTableDest->TableStruct();
  s.Schema = FTableDest->SchemaOptions.Schema;
  // The name is trimmed, so spaces typed around it in the table combo still find the table.
  s.TableName = std::string(Trim(FTableDest->TableOptions.TableName));
  // The old fields are cleared first, so a blank name or a missing factory leaves no stale fields
  // behind.
  s.AllFieldNames.clear();
  s.FieldTypes.clear();
  if (s.TableName.empty() || !s.Factory()) return;
  try {
    s.FillStruct();
  } catch (const std::exception&) {
    // A table that is gone has no fields to map to.
    s.AllFieldNames.clear();
    s.FieldTypes.clear();
  }
}

void TTableFieldMapController::RefreshSourceColumns(bool always) {
  auto* file = dynamic_cast<TFileSourceOptions*>(SourceOptions());
  // Only file sources whose file exists are read; with always false, columns that are already
  // loaded are kept.
  if (!file || !FileExists(file->SourceFile) || (!always && !file->ColumnNames.empty())) return;
  try {
    file->LoadColumns();
  } catch (const std::exception&) {
    // The source page reports a file it cannot read; the map keeps what it had.
  }
}

void TTableFieldMapController::FillSourceRows() {
  TSourceOptions* source = SourceOptions();
  const std::vector<std::string>& columns = source ? source->ColumnNames : NoNames();
  MapView()->Model().Edit([&](TFieldMapRows& map) { ::FillSourceRows(map, columns); });
}

void TTableFieldMapController::FillTableFields() {
  RefreshTableStruct();
  MapView()->SetFieldItems(FTableDest ? FTableDest->TableStruct().AllFieldNames : NoNames());
}

void TTableFieldMapController::AutoMap() {
  TSourceOptions* source = SourceOptions();
  if (!source) return;
  MapView()->Model().Edit([&](TFieldMapRows& map) {
    AutoMapFields(map, source->ColumnNames,
                  [this](const std::string& field, int row) { return DetectFormat(field, row); });
  });
}

void TTableFieldMapController::SourceChanged() {
  RefreshSourceColumns(true);
  FillSourceRows();
  AutoMap();
}

void TTableFieldMapController::DestChanged() {
  RefreshSourceColumns(false);
  FillSourceRows();
  FillTableFields();
  AutoMap();
}

void TTableFieldMapController::SaveViewToOptions() {
  TSourceOptions* source = SourceOptions();
  TDestOptions* dest = DestOptions();
  if (!source || !dest) return;
  TDateFormatMatcher* matcher = dest->DateFormatMatcher();
  SaveFieldMap(MapView()->Model().Map(), MapView()->MapColumns(), *source, *dest,
               [matcher](const std::string& field) { return matcher && matcher->IsDateColumn(field); });
}

void TTableFieldMapController::LoadOptionsToView() {
  TSourceOptions* source = SourceOptions();
  TDestOptions* dest = DestOptions();
  if (!source || !dest) return;
  TTableFieldMapView* view = MapView();
  TEventsDisabledScope quiet(view);
  view->SetMapColumns(source->MapColumns);
  // With mapping off, the stored rows are not loaded and the grid keeps what it had.
  if (!view->MapColumns()) return;
  // The field names must be set before LoadFieldMap, as its declaration requires.
  FillTableFields();
  view->Model().Edit([&](TFieldMapRows& map) { LoadFieldMap(map, *source, *dest); });
}

bool TTableFieldMapController::ValidateOptions() {
  if (!FTableDest) return true;
  const TDestTableOptions& t = FTableDest->TableOptions;
  // A key left over from an earlier Update is not used by Append or Replace.
  if (t.LoadType != "Update" && t.LoadType != "Upsert") return true;
  const std::string message = CheckUpdateKey(MapView()->Model().Map(), t.UpdateKey);
  if (message.empty()) return true;
  TTableFieldMapView* view = MapView();
  Prompts().Inform(view->Grid()->window(), message);
  return false;
}
