/*
 * Builds and wires the controllers of one convert session. The constructor creates each controller
 * from the wizard object factory, keeps ownership in FControllers and registers each with the form
 * mapper. Options are set on every controller before any Init binds it to its UI package part. The
 * public methods forward to the execute controller, the form mapper, the save/load agent or the
 * destination set.
 */
#include "ui/wizard/ConvertSessionViewConfiguration.h"

#include "app/App.h"
#include "app/ConvertApp.h"
#include "engine/ConvertSession.h"
#include "engine/ConvertSessionSaveLoadAgent.h"
#include "engine/SessionManager.h"
#include "ui/wizard/ConvertUIPackage.h"
#include "ui/wizard/DestController.h"
#include "ui/wizard/ExecuteController.h"
#include "ui/wizard/FieldMapController.h"
#include "ui/wizard/ItemMapController.h"
#include "ui/wizard/ItemMapUIPackage.h"
#include "ui/wizard/PreviewController.h"
#include "ui/wizard/SourceSetControllers.h"
#include "ui/wizard/WizardObjectFactory.h"

namespace {

// Moves the controller into the owning list and returns a typed raw pointer, valid for as long as
// the list holds it.
template <class T>
T* Keep(std::vector<std::unique_ptr<TDataConvertController>>& list, std::unique_ptr<T> controller) {
  T* raw = controller.get();
  list.push_back(std::move(controller));
  return raw;
}

// The running application's session manager, or null when no application exists or asking for it
// throws a std::exception.
TSessionManager* ApplicationSessionManager() {
  if (!TApp::HasInstance()) return nullptr;
  try {
    return TConvertApp::Instance()->SessionManager();
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace

TConvertSessionViewConfiguration::TConvertSessionViewConfiguration(TConvertSession* session, TConvertUIPackage* package,
                                                                   TPrompts& prompts, TSessionManager* manager)
    : FSession(session), FPackage(package) {
  const TWizardObjectFactory& factory = TWizardObjectFactory::Instance();
  const TConvertTypeOptions& type = *session->TypeOptions();

  FSourceSet = Keep(FControllers, factory.NewSourceSetController(type));
  FSourceSet->SetOnChange([this](QObject*) { SourceChanged(); });
  FDestSet = Keep(FControllers, factory.NewDestSetController(type));
  FDestSet->SetOnChange([this](QObject*) { DestChanged(); });
  FItemMap = Keep(FControllers, factory.NewItemMapController(type));
  FFieldMap = Keep(FControllers, factory.NewFieldMapController(type));
  FFieldMap->SetOnChange([this](QObject*) { MapChanged(); });
  FPreview = Keep(FControllers, factory.NewPreviewController(type));
  FRowsSelect = Keep(FControllers, factory.NewRowsSelectController(type));
  FExecute = Keep(FControllers, factory.NewExecuteController(type));
  FMisc = Keep(FControllers, factory.NewMiscController(type));

  // Every controller shares the same prompts and is registered with the form mapper, which SaveAll
  // uses to save the options.
  for (auto& c : FControllers) {
    c->SetPrompts(prompts);
    FFormMapper.AddController(c.get());
  }

  // Manager order: the one passed in, else the application's, else one owned here for the life of
  // this object.
  if (!manager) manager = ApplicationSessionManager();
  if (!manager) {
    FOwnManager = std::make_unique<TSessionManager>();
    manager = FOwnManager.get();
  }
  // The agent sees the session, the form mapper and the manager; FOwnManager is declared before
  // FAgent, so it outlives the agent.
  FAgent = std::make_unique<TConvertSessionSaveLoadAgent>(session, &FFormMapper, manager);
  FSourceSet->SetOptions(session->SourceSet());
  FDestSet->SetOptions(session->DestSet());
  FDestSet->SetSourceSetOptions(session->SourceSet());
  FItemMap->SetOptions(session->ItemMap());
  FFieldMap->SetOptions(session->SourceOptions());
  FFieldMap->SetDestOptions(session->DestOptions());
  FPreview->SetOptions(session->SourceOptions());
  FPreview->SetDestOptions(session->DestOptions());
  FRowsSelect->SetOptions(session->RowsSelect());
  FExecute->SetSession(session);
  FMisc->SetOptions(session->Misc());

  FSourceSet->Init(package->Part(TConvertUIPackage::SourceArea));
  FDestSet->Init(package->Part(TConvertUIPackage::DestArea));
  FItemMap->Init(package->Part(TConvertUIPackage::ItemMap));
  FFieldMap->Init(package->Part(TConvertUIPackage::FieldMap));
  FPreview->Init(package->Part(TConvertUIPackage::Preview));
  FRowsSelect->Init(package->Part(TConvertUIPackage::RowsSelect));
  // When the execute package can show item-map columns and the item-map part is a
  // TItemMapUIPackage, it gets the item map's column configuration before the execute controller
  // binds to it.
  if (auto* execute = dynamic_cast<TItemMapColumnsUser*>(package->Part(TConvertUIPackage::Execute)))
    if (auto* itemMap = dynamic_cast<TItemMapUIPackage*>(package->Part(TConvertUIPackage::ItemMap)))
      execute->SetItemMapColumns(itemMap->ColumnConfiguration());
  FExecute->Init(package->Part(TConvertUIPackage::Execute));
  FMisc->Init(package->Part(TConvertUIPackage::Misc));
}

TConvertSessionViewConfiguration::~TConvertSessionViewConfiguration() {
  // Controllers go before the agent and the session they point at.
  FControllers.clear();
}

void TConvertSessionViewConfiguration::SaveAll() { FFormMapper.SaveOptions(); }
bool TConvertSessionViewConfiguration::Run() { return FExecute->Run(); }
void TConvertSessionViewConfiguration::Stop() { FExecute->Stop(); }
bool TConvertSessionViewConfiguration::SaveSession() { return FAgent->Save(); }
bool TConvertSessionViewConfiguration::QueryClose() { return FAgent->SaveOnClose(); }
void TConvertSessionViewConfiguration::Load(const std::string& fileName) { FAgent->Load(fileName); }
void TConvertSessionViewConfiguration::ViewDestination() { FDestSet->ViewData(); }

void TConvertSessionViewConfiguration::SourceChanged() {
  FDestSet->SourceChanged();
  FItemMap->SourceChanged();
  FFieldMap->SourceChanged();
  FPreview->SourceChanged();
}

void TConvertSessionViewConfiguration::DestChanged() {
  FItemMap->DestChanged();
  FFieldMap->DestChanged();
}

void TConvertSessionViewConfiguration::MapChanged() { FPreview->MapChanged(); }
