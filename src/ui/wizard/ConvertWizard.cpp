/*
 * Runs the page flow shared by the convert wizards. Build asks the subclass for its source pages,
 * adds the optional target, middle, summary and convert pages from the object factory, and wires
 * Next, Back and Close. It then creates the UI package, the session and the view configuration
 * that ties them together. Target Next validates and shows the summary; Summary Next runs the
 * conversion on the convert page.
 */
#include "ui/wizard/ConvertWizard.h"

#include <algorithm>

#include "engine/ConvertSession.h"
#include "engine/SessionObjectFactory.h"
#include "infra/Exception.h"
#include "infra/Log.h"
#include "ui/wizard/ConvertDlg.h"
#include "ui/wizard/ConvertSessionViewConfiguration.h"
#include "ui/wizard/ConvertUIPackage.h"
#include "ui/wizard/DestController.h"
#include "ui/wizard/FieldMapController.h"
#include "ui/wizard/ItemMapController.h"
#include "ui/wizard/SummaryDlg.h"
#include "ui/wizard/WizardObjectFactory.h"
#include "ui/wizard/WizardWindow.h"

TConvertWizard::TConvertWizard(const TConvertTypeOptions& type, TPrompts& prompts, QWidget* parent,
                               TSessionManager* manager)
    : FType(type.Copy()),
      FPrompts(prompts),
      FWindow(std::make_unique<TWizardWindow>(prompts, parent)),
      FManager(manager) {}

// After the controllers go the window and its pages, then the package and the session they were
// built over.
TConvertWizard::~TConvertWizard() {
  // Controllers hold views over the pages' controls: they go first.
  FConfig.reset();
  FWindow.reset();
  FPackage.reset();
  FSession.reset();
}

void TConvertWizard::Build() {
  const TWizardObjectFactory& factory = TWizardObjectFactory::Instance();
  CreateSourcePages();
  bool nToN = FType->Shape() == TConvertShape::NToN;
  FTargetPage = CreatePage(FType->DestType, nToN ? "DestSet" : "Dest", false);
  if (FTargetPage) AddPage(FTargetPage);
  CreateMiddlePages();
  FSummaryPage = dynamic_cast<TSummaryDlg*>(CreatePage(FType->DestType, "Summary", false));
  if (FSummaryPage) AddPage(FSummaryPage);
  // The convert page comes from the source type, the other shared pages from the destination type;
  // a page not of the expected class becomes null and is left out.
  FConvertPage = dynamic_cast<TConvertDlg*>(CreatePage(FType->SourceType, "Convert", false));
  if (FConvertPage) AddPage(FConvertPage);

  if (FTargetPage) FTargetPage->OnNext = [this](TWizardDlg* page) { DestNext(page); };
  if (FSummaryPage) FSummaryPage->OnNext = [this](TWizardDlg*) { RunConversion(); };
  // Only pages added so far get Back and Close; Back goes to the page before it in FPages, not to
  // the page last shown.
  for (TWizardDlg* page : FPages) {
    page->OnBack = [this](TWizardDlg* p) { GoBack(p); };
    page->OnPageClose = [this](TWizardDlg* p) { CloseAll(p); };
  }
  if (FConvertPage) {
    FConvertPage->OnStop = [this](QObject*) { FConfig->Stop(); };
    FConvertPage->OnSaveSession = [this](QObject*) { FConfig->SaveSession(); };
    FConvertPage->OnCloseQuery = [this](QObject*, bool& canClose) { canClose = FConfig->QueryClose(); };
    FConvertPage->OnView = [this](QObject*) { FConfig->ViewDestination(); };
  }

  // The UI package exists before BindPackages runs, and the session before the view configuration,
  // which binds the controllers to both.
  FPackage = factory.NewConvertUIPackage(*FType);
  PackageCreated();
  BindPackages();

  TConvertSessionObjectFactory* sessions = GetSessionObjectFactory();
  if (!sessions) throw EError("TConvertWizard: no session object factory.");
  FSession = sessions->NewSession(FType->ConvertType);
  // The session takes the wizard's source store type, so a URL source is recorded in it.
  FSession->TypeOptions()->SourceStoreType = FType->SourceStoreType;
  // A session shown in the wizard reuses a file already fetched from its URL.
  if (TSourceOptions* source = FSession->SourceOptions()) source->Unattended = false;
  SessionCreated();

  FConfig = std::make_unique<TConvertSessionViewConfiguration>(FSession.get(), FPackage.get(), FPrompts, FManager);

  FillSteps(FSteps);
  // Each page gets the whole step list and its own index, taken from its position in FPages.
  for (size_t i = 0; i < FPages.size(); ++i) FPages[i]->SetSteps(FSteps, static_cast<int>(i));
  if (!FPages.empty()) FWindow->ShowPage(FPages.front());
}

TWizardDlg* TConvertWizard::CreatePage(const std::string& typeName, const std::string& formPart, bool mandatory) {
  const TWizardObjectFactory& factory = TWizardObjectFactory::Instance();
  if (!mandatory && !factory.HasPage(typeName, formPart)) return nullptr;
  return factory.CreateWizardPage(typeName, formPart, FPrompts);
}

void TConvertWizard::AddPage(TWizardDlg* page) {
  FWindow->AddPage(page);
  FPages.push_back(page);
}

void TConvertWizard::Bind(TUIPackage* package, TWizardDlg* page) {
  if (package && page) package->BindControls(page);
}

TWizardDlg* TConvertWizard::CurrentPage() const { return FWindow->CurrentPage(); }

void TConvertWizard::GoTo(TWizardDlg* page) {
  if (page) FWindow->ShowPage(page);
}

void TConvertWizard::GoBack(TWizardDlg* page) {
  auto it = std::find(FPages.begin(), FPages.end(), page);
  if (it != FPages.end() && it != FPages.begin()) GoTo(*(it - 1));
}

void TConvertWizard::CloseAll(TWizardDlg*) {
  // FClosing stops re-entry when closing the window calls back here; FClosed stays set.
  if (FClosing) return;
  FClosing = true;
  FClosed = true;
  FWindow->CloseWizard();
  FClosing = false;
}

void TConvertWizard::DestNext(TWizardDlg*) {
  // Both the destination set and the field map must validate; the field map is then saved and
  // announced before the summary reads the session.
  if (!FConfig->DestSet()->ValidateAll() || !FConfig->FieldMap()->ValidateAll()) return;
  FConfig->FieldMap()->SaveAndNotify();
  if (FSummaryPage) {
    FSummaryPage->ShowSummary(*FSession);
    GoTo(FSummaryPage);
  }
}

void TConvertWizard::RunConversion() {
  if (!FConvertPage) return;
  GoTo(FConvertPage);
  // Page options are saved into the session before the run; EndRun and the item map's AfterRun
  // follow on success and on an exception alike.
  FConfig->SaveAll();
  FConvertPage->BeginRun();
  try {
    FConfig->Run();
  } catch (...) {
    FConvertPage->EndRun();
    FConfig->ItemMap()->AfterRun();
    throw;
  }
  FConvertPage->EndRun();
  FConfig->ItemMap()->AfterRun();
}

int TConvertWizard::Execute() {
  // Zero without pages or when not modal; otherwise the dialog's result.
  if (FPages.empty()) return 0;
  FWindow->ShowPage(FPages.front());
  if (!FShowModal) return 0;
  return FWindow->exec();
}

void TConvertWizard::LoadSession(const std::string& fileName) {
  TLog::GetLogger()->Debug("Load session file: " + fileName);
  FConfig->Load(fileName);
  ShowLoadedSession();
}

void TConvertWizard::ShowLoadedSession() {
  if (FSummaryPage) FSummaryPage->ShowSummary(*FSession);
  // Until the Summary page exists, the last page there is.
  TWizardDlg* page = FSummaryPage ? FSummaryPage : (FPages.empty() ? nullptr : FPages.back());
  ShowPageModal(page);
}

void TConvertWizard::ShowPageModal(TWizardDlg* page) {
  if (!page) return;
  FWindow->ShowPage(page);
  if (FShowModal) FWindow->exec();
}
