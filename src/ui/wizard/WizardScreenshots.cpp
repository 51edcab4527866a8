/*
 * Builds named factories that each open a conversion wizard on a chosen page and leave it filled
 * in for a screen capture. Each factory first makes sure the session object factory and the class
 * registrations exist. It then builds a non-modal one-to-one or N-to-one wizard and fills fields
 * or triggers actions through the page's named child widgets. Finally it hands the wizard to a
 * TWizardShot, which takes over the wizard window as a plain child, so the caller owns one QWidget
 * that also keeps the wizard alive.
 */
#include "ui/wizard/WizardScreenshots.h"

#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "engine/FerrobaseSessionObjectFactory.h"
#include "engine/SessionObjectFactory.h"
#include "infra/RttiUtil.h"
#include "json/JsonReader.h"
#include "json/JsonSourceClassInit.h"
#include "sqlite/SqliteClassInit.h"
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
  // Qt::Widget as the window flag turns the dialog into an ordinary child that draws inside this
  // widget. The shot takes the window's current size, so the wizard's own sizing decides the size
  // of the capture.
  explicit TWizardShot(std::unique_ptr<TConvertWizard> wizard) : FWizard(std::move(wizard)) {
    TWizardWindow* window = FWizard->Window();
    window->setParent(this, Qt::Widget);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(window);
    resize(window->size());
    window->show();
  }
  ~TWizardShot() override { FWizard.reset(); }

 private:
  std::unique_ptr<TConvertWizard> FWizard;
};

// Returns at once when a factory is already set, so every factory lambda can call it. The
// registrations run only while the JSON source options class is unknown, which keeps an
// application that already registered them from registering twice. The factory is a function-local
// static and stays set for the rest of the run.
void EnsureSessionFactory() {
  if (GetSessionObjectFactory()) return;
  if (!TRttiUtil::IsRegistered("UJsonSourceOptions.TJsonSourceOptions")) {
    RegisterValueParseClasses();
    RegisterEngineClasses();
    RegisterJsonClasses();
    RegisterJsonSourceClasses();
    RegisterSqliteClasses();
  }
  static TFerrobaseSessionObjectFactory factory;
  SetSessionObjectFactory(&factory);
}

std::unique_ptr<T1To1Wizard> OneToOne(const std::string& store) {
  EnsureSessionFactory();
  TConvertTypeOptions type("JsonToTable");
  type.SourceStoreType = store;
  auto wizard = std::make_unique<T1To1Wizard>(type);
  // Not shown modally, because the screenshot widget embeds the window instead of the wizard
  // showing it.
  wizard->SetShowModal(false);
  return wizard;
}

std::unique_ptr<QWidget> JsonSource(const std::string& file, bool asText) {
  auto wizard = OneToOne("File");
  wizard->ViewConfiguration()->SourceSet()->SourceController()->SetSourceFileName(file);
  TWizardDlg* page = wizard->SourcePage();
  // The node tree is expanded so the capture shows the whole structure. Both lookups go by object
  // name.
  if (auto* tree = page->findChild<QTreeWidget*>("tvNodes")) tree->expandAll();
  if (asText) page->findChild<QComboBox*>("cbbShowAs")->setCurrentText("File");
  return std::make_unique<TWizardShot>(std::move(wizard));
}

}  // namespace

TScreenshotWindows WizardScreenshotWindows(const std::string& examplesFolder) {
  // The lambdas copy the path and the folder by value, because they run after this call has
  // returned.
  const std::string orders = examplesFolder + "/orders.json";
  return {
      {"wizard-json-source", [orders] { return JsonSource(orders, false); }},
      {"wizard-json-source-file", [orders] { return JsonSource(orders, true); }},
      {"wizard-url-download",
       [] {
         auto wizard = OneToOne("Url");
         wizard->UrlPage()->SetUrl("https://data.example.com/exports/orders.json?day=2024-03-06");
         wizard->UrlPage()->SetDataFile("/home/ada/.config/Ferrolune/Download/orders.json");
         // A partial byte count against a larger total, so the progress display appears part-way
         // through.
         wizard->UrlPage()->ShowDownloadProgress(4'718'592, 11'534'336);
         return std::make_unique<TWizardShot>(std::move(wizard));
       }},
      {"wizard-folder",
       [examplesFolder] {
         // This wizard is not built through OneToOne, so the factory check is made here.
         EnsureSessionFactory();
         auto wizard = std::make_unique<TNTo1Wizard>(TConvertTypeOptions("JsonSetToTable"));
         wizard->SetShowModal(false);
         TWizardDlg* page = wizard->FolderPage();
         page->findChild<TFileNameEdit*>("edtDataFolder")
             ->SetFileName(QString::fromStdString(examplesFolder + "/orders-folder"));
         // Clicking Preview fills the page from the folder before the capture is taken.
         page->findChild<QPushButton*>("btnPreview")->click();
         return std::make_unique<TWizardShot>(std::move(wizard));
       }},
  };
}
