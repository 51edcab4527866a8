/*
 * Each entry point builds the matching wizard, either 1-to-1 JsonToTable or N-to-1 JsonSetToTable,
 * inside Guarded. Guarded first takes the destination connection lease, turns any exception into
 * an error prompt, and afterwards brings the parent back to the front. The session openers read
 * the source store type from the saved file before building, then call LoadSession instead of
 * Execute.
 */
#include "ui/wizard/ImportWizards.h"

#include <QWidget>
#include <memory>

#include "app/DBConvertApp.h"
#include "engine/ConvertTypeOptions.h"
#include "sqlite/DBObjectFactory.h"
#include "ui/common/ConnectionLease.h"
#include "ui/common/Prompts.h"
#include "ui/wizard/1To1Wizard.h"
#include "ui/wizard/ConvertSessionViewConfiguration.h"
#include "ui/wizard/NTo1Wizard.h"
#include "ui/wizard/SourceController.h"
#include "ui/wizard/SourceSetControllers.h"

namespace {

// A wizard that cannot be built or loaded reports why and shows nothing.
// The modal wizard has the destination connection to itself while it runs.
template <class F>
void Guarded(QWidget* parent, TPrompts& prompts, F&& run) {
  TDBObjectFactory* db = TDBConvertApp::DestDBObjectFactory();
  TConnectionLease lease(db ? db->GetConnection() : nullptr);
  // Without the lease no wizard is built, and the user is only told that the connection is busy.
  if (!lease.Held()) return prompts.Inform(parent, TConnectionLease::kBusyMessage);
  try {
    run();
  } catch (const std::exception& e) {
    prompts.Error(parent, e.what());
  }
  // Runs after success and failure alike, so the parent regains focus once the modal wizard or the
  // error message closes.
  if (parent) {
    parent->raise();
    parent->activateWindow();
  }
}

TConvertTypeOptions OneToOneType(const std::string& sourceStoreType) {
  TConvertTypeOptions type("JsonToTable");
  // OneToOneType("") and OneToOneType("File") therefore give the same type.
  type.SourceStoreType = sourceStoreType.empty() ? "File" : sourceStoreType;
  return type;
}

}  // namespace

void RunImport1To1Wizard(QWidget* parent, TPrompts& prompts, const std::string& sourceStoreType) {
  Guarded(parent, prompts, [&] {
    T1To1Wizard wizard(OneToOneType(sourceStoreType), prompts, parent);
    wizard.Execute();
  });
}

void RunImportFileWizard(QWidget* parent, TPrompts& prompts, const std::string& fileName) {
  Guarded(parent, prompts, [&] {
    T1To1Wizard wizard(OneToOneType("File"), prompts, parent);
    // The file name is set before Execute so the first page opens with it; without a source
    // controller the wizard starts with no file.
    if (TSourceController* source = wizard.ViewConfiguration()->SourceSet()->SourceController())
      source->SetSourceFileName(fileName);
    wizard.Execute();
  });
}

void RunImportNTo1Wizard(QWidget* parent, TPrompts& prompts) {
  Guarded(parent, prompts, [&] {
    TNTo1Wizard wizard(TConvertTypeOptions("JsonSetToTable"), prompts, parent);
    wizard.Execute();
  });
}

void Open1To1SessionWizard(QWidget* parent, TPrompts& prompts, const std::string& fileName) {
  Guarded(parent, prompts, [&] {
    T1To1Wizard wizard(OneToOneType(TConvertTypeOptions::ReadSourceStoreType(fileName)), prompts, parent);
    wizard.LoadSession(fileName);
  });
}

void OpenNTo1SessionWizard(QWidget* parent, TPrompts& prompts, const std::string& fileName) {
  Guarded(parent, prompts, [&] {
    TNTo1Wizard wizard(TConvertTypeOptions("JsonSetToTable"), prompts, parent);
    wizard.LoadSession(fileName);
  });
}
