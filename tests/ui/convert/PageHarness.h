/*
 * Builds a session's Summary and Convert pages and their four controllers through the wizard
 * object factory, wired as the wizards wire them. The Summary page comes from the destination type
 * and the Convert page from the source type. The preview, rows and misc UI packages bind to
 * Summary, and the execute package binds to Convert. Each controller gets its session options and
 * prompts, is initialised with its package, and is then registered with Mapper. LoadSession pushes
 * session values into the controls, and Run replays Next: save the controls, then bracket
 * Execute->Run with BeginRun and EndRun.
 */
#pragma once
// The Summary and Convert pages of a session with their controllers, made
// through the wizard's object factory and bound as the wizards bind them,
// and the run sequence of Next on the Summary page.
#include <memory>

#include "engine/ConvertSession.h"
#include "engine/ConvertSessionFormMapper.h"
#include "ui/common/Prompts.h"
#include "ui/convert/ConvertUIPackages.h"
#include "ui/wizard/ConvertDlg.h"
#include "ui/wizard/DataConvertController.h"
#include "ui/wizard/ExecuteController.h"
#include "ui/wizard/PreviewController.h"
#include "ui/wizard/SummaryDlg.h"
#include "ui/wizard/UIPackage.h"
#include "ui/wizard/WizardObjectFactory.h"

struct TPageHarness {
  TPageHarness(TConvertSession& session, TPrompts& prompts) : Session(session) {
    const TWizardObjectFactory& factory = TWizardObjectFactory::Instance();
    const TConvertTypeOptions& type = *session.TypeOptions();
    // The static_casts assume the factory returns a TSummaryDlg for "Summary" and a TConvertDlg
    // for "Convert" for these types.
    Summary.reset(static_cast<TSummaryDlg*>(factory.CreateWizardPage(type.DestType, "Summary", prompts)));
    Convert.reset(static_cast<TConvertDlg*>(factory.CreateWizardPage(type.SourceType, "Convert", prompts)));
    PreviewPackage = factory.NewPreviewUIPackage(type);
    ExecutePackage = factory.NewExecuteUIPackage(type);
    // RowsPackage and MiscPackage are members rather than factory products, but all three bind to
    // the Summary page, where their controls live.
    for (TUIPackage* package :
         {PreviewPackage.get(), static_cast<TUIPackage*>(&RowsPackage), static_cast<TUIPackage*>(&MiscPackage)})
      package->BindControls(Summary.get());
    ExecutePackage->BindControls(Convert.get());

    Preview = factory.NewPreviewController(type);
    RowsSelect = factory.NewRowsSelectController(type);
    Execute = factory.NewExecuteController(type);
    Misc = factory.NewMiscController(type);
    Preview->SetOptions(session.SourceOptions());
    Preview->SetDestOptions(session.DestOptions());
    RowsSelect->SetOptions(session.RowsSelect());
    Execute->SetSession(&session);
    Misc->SetOptions(session.Misc());
    // Prompts are set before Init, so anything a controller reports while initialising already
    // reaches the recording prompts.
    for (TDataConvertController* c : Controllers()) c->SetPrompts(prompts);
    Preview->Init(PreviewPackage.get());
    RowsSelect->Init(&RowsPackage);
    Execute->Init(ExecutePackage.get());
    Misc->Init(&MiscPackage);
    // Controllers join Mapper only after Init, so LoadOptions and SaveOptions act on controllers
    // that are already bound to their packages.
    for (TDataConvertController* c : Controllers()) Mapper.AddController(c);
    // As the wizard wires them.
    Convert->OnStop = [this](QObject*) { Execute->Stop(); };
  }

  std::vector<TDataConvertController*> Controllers() const {
    return {Preview.get(), RowsSelect.get(), Execute.get(), Misc.get()};
  }
  void LoadSession() { Mapper.LoadOptions(); }

  // What Next on the Summary page does.
  bool Run() {
    // Saving first makes the run use what the controls show, not what the session held when it was
    // loaded.
    Mapper.SaveOptions();
    Convert->BeginRun();
    const bool result = Execute->Run();
    // EndRun runs whatever Execute->Run returned, so the Convert page always leaves its run state.
    Convert->EndRun();
    return result;
  }

  template <class T>
  T* Find(QWidget* page, const char* name) const {
    return page->findChild<T*>(name);
  }

  // Held by reference: the session passed in must outlive the harness.
  TConvertSession& Session;
  std::unique_ptr<TSummaryDlg> Summary;
  std::unique_ptr<TConvertDlg> Convert;
  std::unique_ptr<TUIPackage> PreviewPackage;
  std::unique_ptr<TUIPackage> ExecutePackage;
  TConvertRowsSelectUIPackage RowsPackage;
  TConvertMiscUIPackage MiscPackage;
  // Controllers are declared after the pages and packages they were initialised with, so they are
  // destroyed before them.
  std::unique_ptr<TPreviewController> Preview;
  std::unique_ptr<TDataConvertController> RowsSelect;
  std::unique_ptr<TExecuteController> Execute;
  std::unique_ptr<TDataConvertController> Misc;
  TConvertSessionFormMapper Mapper;
};
