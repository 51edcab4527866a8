/*
 * Builds the Target page, "Create Table" and "Sql Message" windows for the screenshots around one
 * TDemo. Demo() makes the TDemo on first use and deletes it through a Qt post routine. The TDemo
 * points HOME and the config folder at a temporary directory, registers the class families, builds
 * orders.db from the examples' create_orders.sql and installs it as the destination factory and
 * table creator. Wizard screens are built non-modal and moved past the source page, then captured
 * into a QLabel by Picture. Dialog screens are returned live for the caller to show and grab.
 */
#include "TargetScreens.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Shots.h"
#include "app/ChildTablesDesign.h"
#include "engine/FerrobaseSessionObjectFactory.h"
#include "engine/NameValueList.h"
#include "engine/SessionObjectFactory.h"
#include "json/JsonReader.h"
#include "json/JsonSourceClassInit.h"
#include "json/JsonSourceOptions.h"
#include "sqlite/DBConvertObjectFactory.h"
#include "sqlite/DBFactories.h"
#include "sqlite/DBObjectFactory.h"
#include "sqlite/SqliteClassInit.h"
#include "sqlite/SqliteConnection.h"
#include "sqlite/TableCreator.h"
#include "sqlite/UniSqlExecutor.h"
#include "ui/common/Prompts.h"
#include "ui/destination/CreateTableDlg.h"
#include "ui/destination/CreateTableWindow.h"
#include "ui/destination/DestTableController.h"
#include "ui/destination/DestTableView.h"
#include "ui/destination/SqlMessageForm.h"
#include "ui/destination/TableDestController.h"
#include "ui/wizard/1To1Wizard.h"
#include "ui/wizard/ConvertSessionViewConfiguration.h"
#include "ui/wizard/DestSetControllers.h"
#include "ui/wizard/SourceController.h"
#include "ui/wizard/SourceSetControllers.h"
#include "ui/wizard/WizardWindow.h"
#include "valueparse/ValueParseClasses.h"

namespace {

// A throw-away home and destination holding the example table; lives until exit.
struct TDemo {
  // Declared first, so it is constructed before and destroyed after every other member; the
  // database and JSON files inside it outlast the objects using them.
  QTemporaryDir Dir;
  // Registered globally through SetDestDBObjectFactory, so it must outlive every window that
  // reaches the destination.
  std::unique_ptr<TDBObjectFactory> Db;
  TDBConvertObjectFactory Convert;
  TFerrobaseSessionObjectFactory Sessions;
  std::unique_ptr<TTableCreator> Creator;
  // Each wizard screen assigns a new wizard here, which destroys the previous one; the last one
  // lives as long as the demo.
  std::unique_ptr<T1To1Wizard> Wizard;
  TJsonSourceOptions Purchases;  // the example orders in the "Child Tables" mode

  explicit TDemo(const std::string& examples) {
    // Both variables are set before any class registration or database work, so later code that
    // reads them sees the temporary folder.
    setenv("HOME", Dir.path().toLocal8Bit().constData(), 1);
    setenv("XDG_CONFIG_HOME", (Dir.path() + "/config").toLocal8Bit().constData(), 1);
    RegisterValueParseClasses();
    RegisterEngineClasses();
    RegisterJsonClasses();
    RegisterJsonSourceClasses();
    RegisterSqliteClasses();
    // Sessions is a member, so the registered pointer stays valid for the demo's life.
    SetSessionObjectFactory(&Sessions);
    const std::string db = (Dir.path() + "/orders.db").toStdString();
    {
      TSqliteConnection create;
      create.SetDatabase(db);
      create.SetOption("ForceCreateDatabase", "True");
      create.Connect();
      std::stringstream sql;
      // The whole script is read through rdbuf; a missing file leaves the text empty.
      sql << std::ifstream(examples + "/create_orders.sql").rdbuf();
      create.ExecSql(sql.str());
    }
    Db = std::make_unique<TDBObjectFactory>("Sqlite");
    TNameValueList params;
    params.Add("sqlite_database", db);
    // Db logs on from name-value parameters rather than a form, so no logon window appears.
    Db->GetLogon()->LogonFromCmdLine(params);
    Convert.SetConnection(Db->GetConnection());
    SetDestDBObjectFactory(Db.get());
    SetDestConvertObjectFactory(&Convert);
    // The creator runs its statements through Db's executor, so tables made by the dialogs land in
    // orders.db.
    Creator = TDBObjectFactory::CreateTableCreator("Sqlite");
    Creator->SetExecutor(Db->GetSqlExecutor());
    // The example orders under a name the database has no table of.
    const std::string purchases = (Dir.path() + "/purchases.json").toStdString();
    // copy_file throws when the target exists; the folder is new and TDemo is built once, so the
    // copy happens only once.
    std::filesystem::copy_file(examples + "/orders.json", purchases);
    Purchases.SetSourceFile(purchases);
    Purchases.ArrayDataMode = kChildTables;
    // Sublevel 2 matches the "2" the wizard screens put in cbbSubLevel.
    Purchases.Sublevel = 2;
  }
};

// Returns at once when no scan is running; otherwise a local event loop runs until ScanEnded quits
// it.
void WaitForScan(TCreateTableDlg& dialog) {
  QEventLoop loop;
  QObject::connect(&dialog, &TCreateTableDlg::ScanEnded, &loop, &QEventLoop::quit);
  if (dialog.Scanning()) loop.exec();
}

// New on the Target page: OK once the pass over the records has ended.
class TOkWhenScanned : public TCreateTableWindow {
 public:
  using TCreateTableWindow::TCreateTableWindow;

 protected:
  // Replaces the interactive showing: the dialog is shown non-modally, a local loop waits for
  // ScanEnded, then Confirm acts as OK would.
  void Show(TCreateTableDlg& dialog) override {
    QEventLoop loop;
    QObject::connect(&dialog, &TCreateTableDlg::ScanEnded, &loop, &QEventLoop::quit);
    dialog.show();
    loop.exec();
    dialog.Confirm();
  }
};

// The examples argument matters only on the first call; later calls return the same object.
// qAddPostRoutine runs the deletion while the QApplication is being destroyed, before it is gone.
TDemo& Demo(const std::string& examples = FERROLUNE_EXAMPLES) {
  static TDemo* demo = nullptr;
  if (!demo) {
    demo = new TDemo(examples);
    // Its windows go while the application still runs.
    qAddPostRoutine([] {
      delete demo;
      demo = nullptr;
    });
  }
  return *demo;
}

// The wizard keeps its window; the loop gets a picture of it.
std::unique_ptr<QWidget> Picture(QWidget* window) {
  // Shown and given one round of events so the window is laid out and painted before grab.
  window->show();
  QApplication::processEvents();
  auto label = std::make_unique<QLabel>();
  label->setPixmap(window->grab());
  label->setFixedSize(window->size());
  label->setWindowTitle(window->windowTitle());
  // Hidden again but left with its wizard; only the QLabel copy is returned.
  window->hide();
  return label;
}

}  // namespace

std::unique_ptr<QWidget> TargetPageScreen(const std::string& examples) {
  TDemo& demo = Demo(examples);
  TConvertTypeOptions type("JsonToTable");
  type.SourceStoreType = "File";
  demo.Wizard = std::make_unique<T1To1Wizard>(type, ShotPrompts());
  demo.Wizard->SetShowModal(false);
  // Sets the source file through the controller, as choosing it on the page would.
  demo.Wizard->ViewConfiguration()->SourceSet()->SourceController()->SetSourceFileName(examples + "/orders.json");
  // The customer's name and e-mail as columns of their own.
  if (auto* subLevel = demo.Wizard->SourcePage()->findChild<QComboBox*>("cbbSubLevel")) subLevel->setCurrentText("2");
  // Next leaves the source page; the page that follows is the one pictured.
  demo.Wizard->SourcePage()->Next();
  TWizardWindow* window = demo.Wizard->Window();
  // Sized before Picture, so the label takes this fixed size.
  window->resize(760, 560);
  return Picture(window);
}

std::unique_ptr<QWidget> CreateTableScreen(bool sqlView) {
  TDemo& demo = Demo();
  auto dialog = std::make_unique<TCreateTableDlg>(*demo.Creator, demo.Db->GetDictionary(), ShotPrompts());
  TNameValueList proposals;
  // The list repeats "id" and has names with dots, spaces and parentheses.
  for (const auto& [name, type] : {std::pair<const char*, const char*>{"id", "integer"},
                                   {"customer.name", "varchar(255)"},
                                   {"customer.email", "varchar(255)"},
                                   {"ordered", "datetime"},
                                   {"total", "double"},
                                   {"Price (USD)", "double"},
                                   {"id", "integer"}})
    proposals.Add(name, type);
  dialog->FillFromProposals(proposals, "orders 2024", "");
  TCreateColumnsModel& columns = dialog->Columns();
  // Row 0, the first "id", gets both checkboxes through CheckStateRole.
  for (int c : {TCreateColumnsModel::clmNotNull, TCreateColumnsModel::clmPrimaryKey})
    columns.setData(columns.index(0, c), Qt::Checked, Qt::CheckStateRole);
  // Row 4 is the fifth proposal, "total", when rows keep the proposals' order.
  columns.setData(columns.index(4, TCreateColumnsModel::clmDefault), "0", Qt::EditRole);
  if (sqlView) dialog->ViewSql();
  // Returned live; the caller shows and grabs it.
  return dialog;
}

std::unique_ptr<QWidget> SqlMessageScreen() {
  TDemo& demo = Demo();
  // A stack dialog used only to produce the CREATE text, which is copied into a std::string before
  // the dialog is destroyed.
  TCreateTableDlg dialog(*demo.Creator, demo.Db->GetDictionary(), ShotPrompts());
  TNameValueList proposals;
  proposals.Add("id", "integer");
  proposals.Add("customer.name", "varchar(255)");
  proposals.Add("ordered", "datetime");
  dialog.FillFromProposals(proposals, "orders_2024", "");
  dialog.ViewSql();
  return std::make_unique<TSqlMessageForm>("Table created.", dialog.SqlText().toStdString());
}

// "Create Table" for the orders with their items in the "Child Tables"
// mode, on the page that lists every statement.
std::unique_ptr<QWidget> ChildTablesDialogScreen() {
  TDemo& demo = Demo();
  auto dialog = std::make_unique<TCreateTableDlg>(*demo.Creator, demo.Db->GetDictionary(), ShotPrompts());
  // Empty proposals: the columns come from the scan below.
  dialog->FillFromProposals({}, "purchases", "");
  TSourceOptions* source = &demo.Purchases;
  // The lambda holds a pointer into the demo, which lives until the post routine, so later scans
  // can still use it.
  dialog->SetScanSource([source]() -> std::unique_ptr<TDataReader> { return TChildTablesDesign::ReaderFor(source); });
  dialog->SetChildTables(true);
  // The scan runs asynchronously; WaitForScan blocks so the picture shows its result.
  dialog->ScanAllRecords();
  WaitForScan(*dialog);
  dialog->resize(760, 460);
  dialog->findChild<QTabWidget*>("pgcTable")->setCurrentIndex(2);
  return dialog;
}

// The Target page after New made the table and its child table.
std::unique_ptr<QWidget> ChildTablesTargetScreen() {
  TDemo& demo = Demo();
  TConvertTypeOptions type("JsonToTable");
  type.SourceStoreType = "File";
  demo.Wizard = std::make_unique<T1To1Wizard>(type, ShotPrompts());
  demo.Wizard->SetShowModal(false);
  // Uses the copy in the temporary folder, so New must make a table for it.
  demo.Wizard->ViewConfiguration()->SourceSet()->SourceController()->SetSourceFileName(demo.Purchases.SourceFile);
  if (auto* subLevel = demo.Wizard->SourcePage()->findChild<QComboBox*>("cbbSubLevel")) subLevel->setCurrentText("2");
  if (auto* mode = demo.Wizard->SourcePage()->findChild<QComboBox*>("cbbArrayDataMode"))
    mode->setCurrentText(kChildTables);
  demo.Wizard->SourcePage()->Next();
  auto* set = dynamic_cast<T1ItemDestSetController*>(demo.Wizard->ViewConfiguration()->DestSet());
  // If the destination set or controller is of another type, New is skipped and the page is
  // pictured as it stands.
  auto* dest = set ? dynamic_cast<TTableDestController*>(set->DestController()) : nullptr;
  if (dest) {
    // The auto-confirming dialog lets NewTable finish without a user.
    dest->TableController()->TableView()->SetCreateTableDialog(
        std::make_unique<TOkWhenScanned>(nullptr, ShotPrompts()));
    dest->TableController()->TableView()->NewTable();
  }
  TWizardWindow* window = demo.Wizard->Window();
  window->resize(760, 560);
  return Picture(window);
}

// Every entry builds its window only when called, and all of them share the one Demo().
std::vector<TShot> TargetShots(TShotContext&) {
  return {
      {"target-page", [] { return TargetPageScreen(FERROLUNE_EXAMPLES); }},
      {"create-table-form", [] { return CreateTableScreen(false); }},
      {"create-table-sql", [] { return CreateTableScreen(true); }},
      {"sql-message", [] { return SqlMessageScreen(); }},
      // The dialog before the page: the page's New makes the tables.
      {"create-table-child-tables", [] { return ChildTablesDialogScreen(); }},
      {"target-page-child-tables", [] { return ChildTablesTargetScreen(); }},
  };
}
