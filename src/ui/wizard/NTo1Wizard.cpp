/*
 * Builds the N-to-1 wizard: a folder page that chooses the source set, then a first-file page when
 * the set's items are files, then the base's Target, Summary and Convert pages. The source area of
 * the package is split between the two source pages, and the session's destination is marked
 * multi-item. Leaving the folder page saves the choice, validates the set and selects the template
 * item before moving forward.
 */
#include "ui/wizard/NTo1Wizard.h"

#include "engine/ConvertSession.h"
#include "engine/NItemSourceSetOptions.h"
#include "ui/wizard/ConvertDlg.h"
#include "ui/wizard/ConvertSessionViewConfiguration.h"
#include "ui/wizard/ConvertUIPackage.h"
#include "ui/wizard/SourceSetControllers.h"
#include "ui/wizard/SourceUIPackage.h"
#include "ui/wizard/SummaryDlg.h"
#include "ui/wizard/WizardObjectFactory.h"

TNTo1Wizard::TNTo1Wizard(const TConvertTypeOptions& type, TPrompts& prompts, QWidget* parent, TSessionManager* manager)
    : TConvertWizard(type, prompts, parent, manager) {
  // Build calls the virtual creation steps, so it runs here, once the derived object exists.
  Build();
}

void TNTo1Wizard::CreateSourcePages() {
  FFolderPage = CreatePage(FType->SourceType, "SourceSet", true);
  AddPage(FFolderPage);
  FFolderPage->OnNext = [this](TWizardDlg* page) { FolderNext(page); };
  if (TWizardObjectFactory::IsFileType(TConvertTypeOptions::ItemTypeOf(FType->SourceType))) {
    FHasFirstFilePage = true;
    FFirstFilePage = CreatePage(FType->SourceType, "SourceFirst", true);
    AddPage(FFirstFilePage);
    FFirstFilePage->OnNext = [this](TWizardDlg* page) { FirstFileNext(page); };
  }
}

void TNTo1Wizard::FillSteps(TStepList& steps) {
  steps.push_back({"Open Source", "Open Source Set"});
  // The step list follows the pages: the Source Config step appears only when the first-file page
  // exists.
  if (FHasFirstFilePage) steps.push_back({"Source Config", "Config Source"});
  steps.push_back({"Target", "Set Target"});
  steps.push_back({"Summary", "Summary"});
  steps.push_back({"Convert", "Convert Data"});
}

void TNTo1Wizard::BindPackages() {
  if (auto* source = dynamic_cast<TNItemSourceSetUIPackage*>(FPackage->Part(TConvertUIPackage::SourceArea))) {
    Bind(source->Choice(), FFolderPage);
    if (FFirstFilePage) Bind(source->First(), FFirstFilePage);
  }
  Bind(FPackage->Part(TConvertUIPackage::DestArea), FTargetPage);
  Bind(FPackage->Part(TConvertUIPackage::FieldMap), FTargetPage);
  Bind(FPackage->Part(TConvertUIPackage::Misc), FSummaryPage);
  Bind(FPackage->Part(TConvertUIPackage::RowsSelect), FSummaryPage);
  Bind(FPackage->Part(TConvertUIPackage::Preview), FSummaryPage);
  Bind(FPackage->Part(TConvertUIPackage::Execute), FConvertPage);
}

void TNTo1Wizard::SessionCreated() {
  if (TDestOptions* dest = FSession->DestOptions()) dest->MultiItem = true;
}

void TNTo1Wizard::FolderNext(TWizardDlg*) {
  auto* sourceSet = dynamic_cast<TNItemSourceSetController*>(FConfig->SourceSet());
  if (!sourceSet) return;
  sourceSet->ChoiceController()->SaveAndNotify();
  // If validation fails, the wizard stays on the folder page.
  if (!sourceSet->ValidateAll()) return;
  if (auto* options = dynamic_cast<TNItemSourceSetOptions*>(FSession->SourceSet())) {
    // The template source follows the set's first non-empty file.
    std::string first = options->Choice()->GetFirstItem();
    // If no item name matches the first file, index 0 is used. For items a, b, c with first "b",
    // the index is 1. With no items, nothing is selected.
    int index = 0;
    for (int i = 0; i < options->ItemCount(); ++i)
      if (options->GetItemName(i) == first) {
        index = i;
        break;
      }
    if (options->ItemCount() > 0) options->SelectItem(index);
  }
  sourceSet->SaveAndNotify();
  GoTo(FFirstFilePage ? FFirstFilePage : FTargetPage);
}

void TNTo1Wizard::FirstFileNext(TWizardDlg*) {
  if (FConfig->SourceSet()->ValidateAll()) GoTo(FTargetPage);
}
