/*
 * Builds the one-file-to-one-table wizard on top of the shared convert wizard: an optional URL
 * page, then a source page whose Next validates the source set, then the base's target, summary
 * and convert pages. The URL page's Next fetches the file and hands it to the source controller. A
 * loaded session with a URL source reopens at the URL page instead of the summary.
 */
#include "ui/wizard/1To1Wizard.h"

#include "engine/ConvertSession.h"
#include "infra/Exception.h"
#include "json/FileSourceOptions.h"
#include "ui/wizard/ConvertDlg.h"
#include "ui/wizard/ConvertSessionViewConfiguration.h"
#include "ui/wizard/ConvertUIPackage.h"
#include "ui/wizard/SourceSetControllers.h"
#include "ui/wizard/SummaryDlg.h"
#include "ui/wizard/UrlPage.h"
#include "ui/wizard/WizardWindow.h"

T1To1Wizard::T1To1Wizard(const TConvertTypeOptions& type, TPrompts& prompts, QWidget* parent, TSessionManager* manager)
    : TConvertWizard(type, prompts, parent, manager) {
  // Build calls the virtual hooks below, so it runs here; called from the base constructor, those
  // calls would still go to the base versions.
  Build();
}

void T1To1Wizard::CreateSourcePages() {
  if (IsUrlSource()) {
    TWizardDlg* made = CreatePage(FType->SourceType, "Url", true);
    // The factory's Url page must be a TUrlPage; otherwise it is freed and an EError names the
    // source type and the form.
    FUrlPage = dynamic_cast<TUrlPage*>(made);
    if (!FUrlPage) {
      delete made;
      throw EError("Error ItemType/DlgType: " + FType->SourceType + "/Url");
    }
    FUrlPage->HideBack();
    AddPage(FUrlPage);
    FUrlPage->OnNext = [this](TWizardDlg* page) { UrlNext(page); };
  }
  FSourcePage = CreatePage(FType->SourceType, "Source", true);
  // With a URL page in front, Back on the source page returns to it.
  if (!IsUrlSource()) FSourcePage->HideBack();
  AddPage(FSourcePage);
  FSourcePage->OnNext = [this](TWizardDlg* page) { SourceNext(page); };
}

void T1To1Wizard::FillSteps(TStepList& steps) {
  if (IsUrlSource()) {
    steps.push_back({"Url", "Open Url"});
    steps.push_back({"Source", "Config Source"});
  } else {
    steps.push_back({"Source", "Open Source"});
  }
  steps.push_back({"Target", "Set Target"});
  steps.push_back({"Summary", "Summary"});
  steps.push_back({"Convert", "Convert Data"});
}

void T1To1Wizard::BindPackages() {
  Bind(FPackage->Part(TConvertUIPackage::SourceArea), FSourcePage);
  Bind(FPackage->Part(TConvertUIPackage::DestArea), FTargetPage);
  Bind(FPackage->Part(TConvertUIPackage::FieldMap), FTargetPage);
  Bind(FPackage->Part(TConvertUIPackage::RowsSelect), FSummaryPage);
  Bind(FPackage->Part(TConvertUIPackage::Misc), FSummaryPage);
  Bind(FPackage->Part(TConvertUIPackage::Preview), FSummaryPage);
  Bind(FPackage->Part(TConvertUIPackage::Execute), FConvertPage);
}

void T1To1Wizard::UrlNext(TWizardDlg*) {
  // A failed fetch or check keeps the wizard on the URL page.
  if (!FUrlPage->FetchAndCheck()) return;
  auto* options = dynamic_cast<TFileSourceOptions*>(FSession->SourceOptions());
  // The same URL into the same file (a saved session replayed, or Back and
  // Next again) is no new source: the pages keep what was chosen for it.
  const bool sameSource = options && !options->SourceUrl.empty() && options->SourceUrl == FUrlPage->Url() &&
                          options->SourceFile == FUrlPage->DataFile();
  GoTo(FSourcePage);
  if (TSourceController* source = FConfig->SourceSet()->SourceController()) {
    if (sameSource)
      source->LoadSessionOptions();  // the fresh download, shown without a change
    else
      source->SetSourceFileName(FUrlPage->DataFile());
  }
  // The URL is stored as a source parameter after the source page is filled, and ShowLoadedSession
  // reads it back from there.
  if (options) options->SetSourceParam("Url", FUrlPage->Url());
}

void T1To1Wizard::SourceNext(TWizardDlg*) {
  if (FConfig->SourceSet()->ValidateAll()) GoTo(FTargetPage);
}

void T1To1Wizard::ShowLoadedSession() {
  if (!IsUrlSource()) return TConvertWizard::ShowLoadedSession();
  if (auto* options = dynamic_cast<TFileSourceOptions*>(FSession->SourceOptions())) {
    FUrlPage->SetUrl(options->GetSourceParam("Url"));
    FUrlPage->SetDataFile(options->GetSourceParam("DataFile"));
  }
  ShowPageModal(FUrlPage);
}
