// The wizard's source pages over the example files.
#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "Shots.h"
#include "engine/FerrobaseSessionObjectFactory.h"
#include "engine/SessionObjectFactory.h"
#include "infra/RttiUtil.h"
#include "json/JsonReader.h"
#include "json/JsonSourceClassInit.h"
#include "sqlite/SqliteClassInit.h"
#include "ui/common/Prompts.h"
#include "ui/source/OpenUrlDlg.h"
#include "ui/wizard/1To1Wizard.h"
#include "ui/wizard/ConvertSessionViewConfiguration.h"
#include "ui/wizard/FileNameEdit.h"
#include "ui/wizard/NTo1Wizard.h"
#include "ui/wizard/SourceSetControllers.h"
#include "ui/wizard/WizardWindow.h"
#include "valueparse/ValueParseClasses.h"

namespace {

// Holds the wizard and shows its window inside itself.
class TWizardShot : public QWidget {
 public:
  // Qt::Widget turns the wizard's window into a plain child. With zero margins it fills the
  // holder, which takes its size.
  explicit TWizardShot(std::unique_ptr<TConvertWizard> wizard) : FWizard(std::move(wizard)) {
    TWizardWindow* window = FWizard->Window();
    window->setParent(this, Qt::Widget);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(window);
    resize(window->size());
    window->show();
  }
  // The wizard is destroyed in the body, before QWidget's own destructor deletes the child widgets
  // still attached.
  ~TWizardShot() override { FWizard.reset(); }

 private:
  std::unique_ptr<TConvertWizard> FWizard;
};

// Does nothing once a session factory is set. Registration is skipped when TJsonSourceOptions is
// already registered, as after a TDemo has run.
void EnsureSessionFactory() {
  if (GetSessionObjectFactory()) return;
  if (!TRttiUtil::IsRegistered("UJsonSourceOptions.TJsonSourceOptions")) {
    RegisterValueParseClasses();
    RegisterEngineClasses();
    RegisterJsonClasses();
    RegisterJsonSourceClasses();
    RegisterSqliteClasses();
  }
  // The function-local static lives until exit, so the registered pointer stays valid.
  static TFerrobaseSessionObjectFactory factory;
  SetSessionObjectFactory(&factory);
}

// Every wizard here is made non-modal so building it does not block.
std::unique_ptr<T1To1Wizard> OneToOne(TPrompts& prompts, const std::string& store) {
  EnsureSessionFactory();
  TConvertTypeOptions type("JsonToTable");
  type.SourceStoreType = store;
  auto wizard = std::make_unique<T1To1Wizard>(type, prompts);
  wizard->SetShowModal(false);
  return wizard;
}

std::unique_ptr<QWidget> JsonSource(TPrompts& prompts, const std::string& file, bool asText) {
  auto wizard = OneToOne(prompts, "File");
  wizard->ViewConfiguration()->SourceSet()->SourceController()->SetSourceFileName(file);
  TWizardDlg* page = wizard->SourcePage();
  // Expanded only when the tree exists.
  if (auto* tree = page->findChild<QTreeWidget*>("tvNodes")) tree->expandAll();
  // Switches the page's view to "File" for the file-text picture.
  if (asText) page->findChild<QComboBox*>("cbbShowAs")->setCurrentText("File");
  return std::make_unique<TWizardShot>(std::move(wizard));
}

}  // namespace

std::vector<TShot> WizardShots(TShotContext&) {
  // The lambdas run after WizardShots returns, so the strings are captured by value. prompts is a
  // reference to the static object behind ShotPrompts.
  const std::string examplesFolder = FERROLUNE_EXAMPLES;
  const std::string orders = examplesFolder + "/orders.json";
  TPrompts& prompts = ShotPrompts();
  return {
      {"wizard-json-source", [&prompts, orders] { return JsonSource(prompts, orders, false); }},
      {"wizard-json-source-file", [&prompts, orders] { return JsonSource(prompts, orders, true); }},
      {"wizard-url-download",
       [&prompts]() -> std::unique_ptr<QWidget> {
         auto wizard = OneToOne(prompts, "Url");
         // static_cast relies on UrlPage being a TOpenUrlDlg.
         auto* page = static_cast<TOpenUrlDlg*>(wizard->UrlPage());
         page->SetUrl("https://data.example.com/exports/orders.json?day=2024-03-06");
         page->SetDataFile("/home/ada/.config/Ferrolune/Download/orders.json");
         // The progress is set directly from a fixed pair of numbers; no download takes place.
         page->ShowDownloadProgress(4'718'592, 11'534'336);
         return std::make_unique<TWizardShot>(std::move(wizard));
       }},
      {"wizard-folder",
       [&prompts, examplesFolder]() -> std::unique_ptr<QWidget> {
         EnsureSessionFactory();
         auto wizard = std::make_unique<TNTo1Wizard>(TConvertTypeOptions("JsonSetToTable"), prompts);
         wizard->SetShowModal(false);
         TWizardDlg* page = wizard->FolderPage();
         page->findChild<TFileNameEdit*>("edtDataFolder")
             ->SetFileName(QString::fromStdString(examplesFolder + "/orders-folder"));
         // Preview is clicked in code, so whatever it fills in is in place before the picture.
         page->findChild<QPushButton*>("btnPreview")->click();
         return std::make_unique<TWizardShot>(std::move(wizard));
       }},
  };
}
