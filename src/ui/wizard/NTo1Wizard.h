/*
 * Page flow for importing the files of a folder into one table. It is built on TConvertWizard's
 * hooks for creating source pages, filling the step list, binding packages and reacting to a new
 * session. It keeps the folder page, the optional first-file page and a flag telling whether that
 * page exists.
 */
#pragma once
// "Import N Files to 1 Table": Folder, [First file,] Target, Summary,
// Convert.
#include "ui/wizard/ConvertWizard.h"

class TNTo1Wizard : public TConvertWizard {
 public:
  TNTo1Wizard(const TConvertTypeOptions& type, TPrompts& prompts, QWidget* parent = nullptr,
              TSessionManager* manager = nullptr);

  TWizardDlg* FolderPage() const { return FFolderPage; }
  TWizardDlg* FirstFilePage() const { return FFirstFilePage; }
  bool HasFirstFilePage() const { return FHasFirstFilePage; }

 protected:
  void CreateSourcePages() override;
  void FillSteps(TStepList& steps) override;
  void BindPackages() override;
  void SessionCreated() override;

 private:
  void FolderNext(TWizardDlg* page);
  void FirstFileNext(TWizardDlg* page);

  bool FHasFirstFilePage = false;
  TWizardDlg* FFolderPage = nullptr;
  TWizardDlg* FFirstFilePage = nullptr;
};
