/*
 * Controller of the "Convert Rows" choice. InitUI builds a TConvertRowsSelectView over the page's
 * rows-select package. The save and load methods copy values between that view and the options
 * only when both are present.
 */
#include "ui/convert/ConvertRowsSelectController.h"

#include "engine/ConvertRowsSelectOptions.h"
#include "ui/convert/ConvertRowsSelectView.h"
#include "ui/convert/ConvertUIPackages.h"

namespace {

// Returns null when the options are not rows-select options, and the callers then do nothing.
TConvertRowsSelectOptions* RowsOptions(TObject* options) { return dynamic_cast<TConvertRowsSelectOptions*>(options); }

}  // namespace

void TConvertRowsSelectController::InitUI() {
  auto* package = CastPackage<TConvertRowsSelectUIPackage>(UIPackage());
  SetView(std::make_unique<TConvertRowsSelectView>(Prompts(), *package));
}

void TConvertRowsSelectController::SaveViewToOptions() {
  // The static_cast relies on InitUI having set a TConvertRowsSelectView. Before InitUI, View()
  // gives null and the guard skips the copy.
  auto* view = static_cast<TConvertRowsSelectView*>(View());
  if (auto* options = RowsOptions(Options()); options && view) view->SaveToOptions(*options);
}

void TConvertRowsSelectController::LoadOptionsToView() {
  auto* view = static_cast<TConvertRowsSelectView*>(View());
  if (auto* options = RowsOptions(Options()); options && view) view->LoadFromOptions(*options);
}
