/*
 * Carries the JSON page's file, node path, sub-level, record-on and array-data mode between
 * TJsonSourceOptions and the view, and builds that view on the bound package.
 */
#include "ui/source/JsonSourceController.h"

#include "json/JsonSourceOptions.h"
#include "ui/source/JsonSourceUIPackage.h"
#include "ui/source/JsonSourceView.h"

TJsonSourceView* TJsonSourceController::JsonView() const { return static_cast<TJsonSourceView*>(View()); }

void TJsonSourceController::InitUI() {
  auto* package = CastPackage<TJsonSourceUIPackage>(UIPackage());
  SetView(std::make_unique<TJsonSourceView>(Prompts(), package));
}

void TJsonSourceController::SetOptions(TObject* options) {
  TSourceController::SetOptions(options);
  FOptions = dynamic_cast<TJsonSourceOptions*>(options);
}

void TJsonSourceController::SaveViewToOptions() {
  TJsonSourceView* view = JsonView();
  if (!FOptions || !view) return;
  FOptions->SetSourceFile(view->GetFileName());
  FOptions->SetDataItem(view->DataItem());
  // GetSubLevel gives 0 for empty or non-numeric text, so zero or a negative value is stored as 1.
  FOptions->Sublevel = view->GetSubLevel() > 0 ? view->GetSubLevel() : 1;
  FOptions->RecordOn = view->GetRecordOn();
  FOptions->ArrayDataMode = view->GetArrayDataMode();
}

void TJsonSourceController::LoadOptionsToView() {
  TJsonSourceView* view = JsonView();
  if (!FOptions || !view) return;
  TEventsDisabledScope quiet(view);
  view->SetFileName(FOptions->SourceFile);
  // Without a file there is no tree to select a node in, so the node and reader settings stay
  // unrestored.
  if (FOptions->SourceFile.empty()) return;
  if (!FOptions->DataItem.empty()) view->SetDataItem(FOptions->DataItem);
  view->SetSubLevel(FOptions->Sublevel);
  view->SetArrayDataMode(FOptions->ArrayDataMode);
  // Last: the list it selects from is rebuilt by the settings above.
  view->SetRecordOn(FOptions->RecordOn);
}

// A new or changed file is loaded and then reported through ViewChanged with no sender.
void TJsonSourceController::SetSourceFileName(const std::string& fileName) {
  TJsonSourceView* view = JsonView();
  if (!view) return;
  // The same unchanged file keeps the node and settings the user chose.
  if (view->IsLoaded(fileName)) return;
  view->SetFileName(fileName);
  ViewChanged(nullptr);
}
