#pragma once
// The import wizards: create the pages, bind the UI packages to them,
// build the session and its view configuration, and drive Back / Next /
// Cancel. Pages are made by the wizard object factory from (type name,
// form part); a Target, Summary or Convert page that is not registered is
// left out, and the wizard ends at the last page that exists.
#include <memory>
#include <string>
#include <vector>

#include "engine/ConvertTypeOptions.h"
#include "ui/wizard/WizardDlg.h"

class QWidget;
class TConvertDlg;
class TConvertSession;
class TConvertSessionViewConfiguration;
class TConvertUIPackage;
class TPrompts;
class TSessionManager;
class TSummaryDlg;
class TUIPackage;
class TWizardWindow;

class TConvertWizard {
 public:
  virtual ~TConvertWizard();
  TConvertWizard(const TConvertWizard&) = delete;
  TConvertWizard& operator=(const TConvertWizard&) = delete;

  // Shows the first page modally; the modal result.
  int Execute();
  // Loads the file into every page and shows the page to go on from.
  void LoadSession(const std::string& fileName);

  // Tests show pages without a modal loop.
  void SetShowModal(bool modal) { FShowModal = modal; }

  const TConvertTypeOptions& ConvertType() const { return *FType; }
  TConvertSession* Session() const { return FSession.get(); }
  TConvertUIPackage* UIPackage() const { return FPackage.get(); }
  TConvertSessionViewConfiguration* ViewConfiguration() const { return FConfig.get(); }
  TWizardWindow* Window() const { return FWindow.get(); }
  const std::vector<TWizardDlg*>& Pages() const { return FPages; }
  const TStepList& StepList() const { return FSteps; }
  TWizardDlg* TargetPage() const { return FTargetPage; }
  TSummaryDlg* SummaryPage() const { return FSummaryPage; }
  TConvertDlg* ConvertPage() const { return FConvertPage; }
  TWizardDlg* CurrentPage() const;
  bool Closed() const { return FClosed; }

 protected:
  TConvertWizard(const TConvertTypeOptions& type, TPrompts& prompts, QWidget* parent, TSessionManager* manager);
  // The steps of construction; derived constructors call it last.
  void Build();

  virtual void CreateSourcePages() = 0;
  virtual void CreateMiddlePages() {}
  virtual void FillSteps(TStepList& steps) = 0;
  virtual void BindPackages() = 0;
  virtual void SessionCreated() {}
  virtual void PackageCreated() {}
  virtual void DestNext(TWizardDlg* page);
  virtual void ShowLoadedSession();

  // A registered page of the factory, or nullptr when none is registered
  // (optional) / the factory's error (mandatory).
  TWizardDlg* CreatePage(const std::string& typeName, const std::string& formPart, bool mandatory);
  void AddPage(TWizardDlg* page);
  // Shows page in place of from.
  void GoTo(TWizardDlg* page);
  void GoBack(TWizardDlg* page);
  void CloseAll(TWizardDlg* page);
  // Binds package to page when both exist.
  static void Bind(TUIPackage* package, TWizardDlg* page);
  void ShowPageModal(TWizardDlg* page);
  void RunConversion();

  std::unique_ptr<TConvertTypeOptions> FType;
  TPrompts& FPrompts;
  std::unique_ptr<TWizardWindow> FWindow;
  std::unique_ptr<TConvertSession> FSession;
  std::unique_ptr<TConvertUIPackage> FPackage;
  std::unique_ptr<TConvertSessionViewConfiguration> FConfig;
  TStepList FSteps;
  TWizardDlg* FTargetPage = nullptr;
  TSummaryDlg* FSummaryPage = nullptr;
  TConvertDlg* FConvertPage = nullptr;
  std::vector<TWizardDlg*> FPages;  // owned by the window

 private:
  TSessionManager* FManager;
  bool FClosing = false;
  bool FClosed = false;
  bool FShowModal = true;
};
