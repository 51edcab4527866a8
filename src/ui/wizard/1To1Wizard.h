#pragma once
// "Import 1 File to 1 Table": [URL,] Source, Target, Summary, Convert.
#include "ui/wizard/ConvertWizard.h"

class TUrlPage;

class T1To1Wizard : public TConvertWizard {
 public:
  // type.SourceStoreType "Url" adds the URL page in front.
  T1To1Wizard(const TConvertTypeOptions& type, TPrompts& prompts, QWidget* parent = nullptr,
              TSessionManager* manager = nullptr);

  TUrlPage* UrlPage() const { return FUrlPage; }
  TWizardDlg* SourcePage() const { return FSourcePage; }
  bool IsUrlSource() const { return FType->SourceStoreType == "Url"; }

 protected:
  void CreateSourcePages() override;
  void FillSteps(TStepList& steps) override;
  void BindPackages() override;
  void ShowLoadedSession() override;

 private:
  void UrlNext(TWizardDlg* page);
  void SourceNext(TWizardDlg* page);

  TUrlPage* FUrlPage = nullptr;
  TWizardDlg* FSourcePage = nullptr;
};
