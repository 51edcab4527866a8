/*
 * Connects a folder-choice view to TFolderChoiceOptions. The view's fields are copied into the
 * options before a scan, and back from the options when loading. A scan refreshes the item list
 * under a progress window and shows the count and first item. Preview and ValidateOptions both
 * scan; validation passes only with at least one matching file. When the options are not
 * TFolderChoiceOptions, or there is no view, most methods do nothing.
 */
#include "ui/source/FolderChoiceController.h"

#include <QPushButton>

#include "json/FolderChoiceOptions.h"
#include "ui/common/Prompts.h"
#include "ui/source/FolderChoiceUIPackage.h"
#include "ui/source/FolderChoiceView.h"
#include "ui/source/WorkProgress.h"
#include "ui/wizard/FileNameEdit.h"

TFolderChoiceView* TFolderChoiceController::FolderView() const { return static_cast<TFolderChoiceView*>(View()); }

void TFolderChoiceController::InitUI() {
  auto* package = CastPackage<TFolderChoiceUIPackage>(UIPackage());
  auto view = std::make_unique<TFolderChoiceView>(Prompts(), package);
  // The view's preview button is routed to Preview, so the view itself never scans.
  view->OnPreview = [this] { Preview(); };
  SetView(std::move(view));
}

void TFolderChoiceController::SetOptions(TObject* options) {
  TDataConvertController::SetOptions(options);
  // FOptions becomes null when the options are of another type, and the guards below then skip
  // their work.
  FOptions = dynamic_cast<TFolderChoiceOptions*>(options);
}

void TFolderChoiceController::SaveViewToOptions() {
  TFolderChoiceView* view = FolderView();
  if (!FOptions || !view) return;
  FOptions->DataFolder = view->DataFolder();
  FOptions->Filter = view->Filter();
  FOptions->Recursive = view->Recursive();
  FOptions->FileNameAsColumn = view->FileNameAsColumn();
  FOptions->WithoutFileExt = view->WithoutFileExt();
  FOptions->MoveFiles = view->MoveFiles();
  FOptions->MoveToFolder = view->MoveToFolder();
}

void TFolderChoiceController::LoadOptionsToView() {
  TFolderChoiceView* view = FolderView();
  if (!FOptions || !view) return;
  {
    // The seven fields and the scan result are set inside this scope, which ends before the prompt
    // below is shown.
    TEventsDisabledScope quiet(view);
    view->SetDataFolder(FOptions->DataFolder);
    view->SetFilter(FOptions->Filter);
    view->SetRecursive(FOptions->Recursive);
    view->SetFileNameAsColumn(FOptions->FileNameAsColumn);
    view->SetWithoutFileExt(FOptions->WithoutFileExt);
    view->SetMoveFiles(FOptions->MoveFiles);
    view->SetMoveToFolder(FOptions->MoveToFolder);
    view->ShowScan(FOptions->GetItemCount(), FOptions->GetFirstItem());
  }
  // An empty data folder is reported after loading, with the folder box's window as the parent.
  if (FOptions->DataFolder.empty())
    Prompts().Inform(view->Package()->edtDataFolder->window(), "Please select a data folder.");
}

void TFolderChoiceController::Scan() {
  TWorkProgress work(FolderView()->Package()->btnPreview->window(), "Scanning folder...");
  // The progress window's control is given to the options only for the refresh and is cleared on
  // both paths; an exception is rethrown after clearing. Scan does not check FOptions, so callers
  // check it first.
  FOptions->SetWorkControl(work.Control());
  try {
    FOptions->Refresh();
  } catch (...) {
    FOptions->SetWorkControl({});
    throw;
  }
  FOptions->SetWorkControl({});
  FolderView()->ShowScan(FOptions->GetItemCount(), FOptions->GetFirstItem());
}

void TFolderChoiceController::Preview() {
  // The view's current fields are saved first, so the scan uses what is on screen and not the last
  // loaded options.
  if (!FOptions || !FolderView()) return;
  SaveViewToOptions();
  Scan();
  // An empty result is reported with the filter: a Filter of "*.csv" gives "No *.csv file in this
  // folder."
  if (FOptions->GetItemCount() == 0)
    Prompts().Inform(FolderView()->Package()->btnPreview->window(), "No " + FOptions->Filter + " file in this folder.");
}

bool TFolderChoiceController::ValidateOptions() {
  // With nothing to check, validation passes.
  if (!FOptions || !FolderView()) return true;
  // A scan already shown in the view is reused; otherwise the view is saved and scanned now.
  if (!FolderView()->Scanned()) {
    SaveViewToOptions();
    Scan();
  }
  if (FOptions->GetItemCount() > 0) return true;
  Prompts().Inform(FolderView()->Package()->btnPreview->window(), "No " + FOptions->Filter + " file in this folder.");
  return false;
}
