// The Summary and Convert pages and the session dialogs in a realistic
// state: the example sessions loaded into the wizards and run into a
// database of their own.
#include <sqlite3.h>

#include <QDialog>
#include <QVBoxLayout>
#include <filesystem>
#include <string>

#include "Shots.h"
#include "app/Ferrolune.h"
#include "app/LogonBatchFileCreator.h"
#include "engine/ConvertSession.h"
#include "engine/ConvertSessionObjectFactory.h"
#include "engine/NameValueList.h"
#include "infra/FileUtil.h"
#include "sqlite/DBLogon.h"
#include "sqlite/DBObjectFactory.h"
#include "ui/session/LogonBatchFileCreateDlg.h"
#include "ui/session/SessionSaveDlg.h"
#include "ui/wizard/1To1Wizard.h"
#include "ui/wizard/ConvertDlg.h"
#include "ui/wizard/ConvertSessionViewConfiguration.h"
#include "ui/wizard/ExecuteController.h"
#include "ui/wizard/FileNameEdit.h"
#include "ui/wizard/NTo1Wizard.h"
#include "ui/wizard/SummaryDlg.h"
#include "ui/wizard/WizardWindow.h"

namespace fs = std::filesystem;

namespace {

// The examples and a database with their table in a folder of the
// pictures' home, logged on through the application object.
struct TExampleHome {
  explicit TExampleHome(const fs::path& home) {
    Root = (home / "convert").string();
    fs::create_directories(Root);
    fs::copy(FERROLUNE_EXAMPLES, Root + "/examples", fs::copy_options::recursive);
    Db = Root + "/shop.db";
    sqlite3* db = nullptr;
    sqlite3_open(Db.c_str(), &db);
    sqlite3_exec(db, ReadFileToString(Root + "/examples/create_orders.sql").c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    TFerrolune::Instance();
    TNameValueList params;
    params.Add("sqlite_database", Db);
    TDBConvertApp::DestDBObjectFactory()->GetLogon()->LogonFromCmdLine(params);
    Documents = (home / "Documents" / "Ferrolune").string();
  }
  // The example session with its data named by full path.
  std::string Example(const std::string& name, const std::string& key, const std::string& data) const {
    std::string text = ReadFileToString(Root + "/examples/" + name);
    const size_t at = text.find(key + "=");
    text.replace(at, text.find_first_of("\r\n", at) - at, key + "=" + Root + "/examples/" + data);
    const std::string path = Documents + "/" + name;
    fs::create_directories(Documents);
    WriteStringToFile(path, text);
    return path;
  }

  std::string Root;
  std::string Db;
  std::string Documents;
};

fs::path gHomeFolder;

// Made at the first picture, after the other areas' pictures: the
// application object then publishes its own database factory.
TExampleHome& Home() {
  static TExampleHome home(gHomeFolder);
  return home;
}

// Shows a dialog (or the wizard's window) inside a widget that also owns
// what the dialog works on.
template <class TOwned>
class THolder : public QWidget {
 public:
  // ownsDialog: the holder frees the dialog; otherwise the owned object does.
  THolder(std::unique_ptr<TOwned> owned, QDialog* dialog, bool ownsDialog = true)
      : FOwned(std::move(owned)), FDialog(ownsDialog ? nullptr : dialog) {
    dialog->setParent(this, Qt::Widget);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(dialog);
    resize(dialog->size());
    dialog->show();
  }
  ~THolder() override {
    if (FDialog) FDialog->setParent(nullptr);
  }

 private:
  std::unique_ptr<TOwned> FOwned;
  QDialog* FDialog;
};

TConvertTypeOptions FileType() {
  TConvertTypeOptions type("JsonToTable");
  type.SourceStoreType = "File";
  return type;
}

std::unique_ptr<TConvertWizard> LoadedWizard(bool folder) {
  const std::string session = folder ? Home().Example("orders-folder.jin", "DataFolder", "orders-folder")
                                     : Home().Example("orders.jif", "SourceFile", "orders.json");
  std::unique_ptr<TConvertWizard> wizard;
  if (folder)
    wizard = std::make_unique<TNTo1Wizard>(TConvertTypeOptions("JsonSetToTable"), ShotPrompts());
  else
    wizard = std::make_unique<T1To1Wizard>(FileType(), ShotPrompts());
  wizard->SetShowModal(false);
  wizard->LoadSession(session);
  return wizard;
}

// The Convert page after a run of the loaded session.
std::unique_ptr<QWidget> FinishedRun(bool folder) {
  std::unique_ptr<TConvertWizard> wizard = LoadedWizard(folder);
  wizard->Window()->ShowPage(wizard->ConvertPage());
  wizard->ConvertPage()->BeginRun();
  wizard->ViewConfiguration()->Execute()->Run();
  wizard->ConvertPage()->EndRun();
  TWizardWindow* window = wizard->Window();
  return std::make_unique<THolder<TConvertWizard>>(std::move(wizard), window, false);
}

}  // namespace

std::vector<TShot> ConvertShots(TShotContext& context) {
  gHomeFolder = context.Home;
  return {
      {"summary-page",
       [] {
         std::unique_ptr<TConvertWizard> wizard = LoadedWizard(false);
         // A log file as a user picks one; the page creates it at once.
         if (auto* log = wizard->SummaryPage()->findChild<TFileNameEdit*>("edtLogFile"))
           log->SetFileName(QString::fromStdString(Home().Documents + "/orders-import.log"));
         TWizardWindow* window = wizard->Window();
         return std::unique_ptr<QWidget>(new THolder<TConvertWizard>(std::move(wizard), window, false));
       }},
      {"convert-page", [] { return FinishedRun(false); }},
      {"convert-page-folder", [] { return FinishedRun(true); }},
      {"save-session-dialog",
       [] {
         auto session = TFerrolune::Instance()->SessionObjectFactory()->LoadSession(
             Home().Example("orders.jif", "SourceFile", "orders.json"), false);
         auto* dialog = new TSessionSaveDlg(*session, ShotPrompts());
         return std::unique_ptr<QWidget>(new THolder<TConvertSession>(std::move(session), dialog));
       }},
      {"create-batch-file-dialog",
       [] {
         const std::string session = Home().Example("orders.jif", "SourceFile", "orders.json");
         auto* dialog =
             new TLogonBatchFileCreateDlg(*TFerrolune::Instance()->LogonBatchFileCreator(), session, ShotPrompts());
         return std::unique_ptr<QWidget>(new THolder<QObject>(nullptr, dialog));
       }},
  };
}
