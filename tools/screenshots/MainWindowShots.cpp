// The main window and its dialogs, logged on to the example database.
#include <sqlite3.h>

#include <QTreeWidget>

#include "Shots.h"
#include "infra/Registry.h"
#include "sqlite/DBObjectFactory.h"
#include "sqlite/LogonForm.h"
#include "ui/logon/SqliteLogonForm.h"
#include "ui/main/DBInfoDlg.h"
#include "ui/main/DBObjectView.h"
#include "ui/main/MainForm.h"
#include "ui/main/SelectSourceFileTypeDlg.h"
#include "ui/main/StartTaskDlg.h"
#include "ui/options/LoadOptionDlg.h"

// The lambdas capture db and logon by reference to objects owned through context, so those objects
// must outlive the returned factories.
std::vector<TShot> MainWindowShots(TShotContext& context) {
  // Adds one recent session so the main window shows a filled recent-session list.
  AddToMruList(std::string(kRegistryRoot) + "\\1To1SessionList", "/home/ada/imports/orders.jif");
  TDBObjectFactory& db = *context.Db;
  TLogonForm& logon = *context.ExampleLogon;
  return {
      {"main-window",
       [&] {
         auto form = std::make_unique<TMainForm>(&db, ShotPrompts());
         // The form is set before Logon, so the log-on goes through the example logon instead of a
         // dialog.
         db.SetLogonForm(&logon);
         form->Logon();
         form->ObjectView()->TablesNode()->setExpanded(true);
         form->ObjectView()->ViewsNode()->setExpanded(true);
         form->ObjectView()->Tree()->setCurrentItem(form->ObjectView()->TablesNode()->child(0));
         form->OpenStatementPage("select * from orders");
         return AsWidget(std::move(form));
       }},
      {"logon-form",
       [&] {
         // Disconnects the shared logon before the form takes it.
         db.GetLogon()->Disconnect();
         auto form = std::make_unique<TSqliteLogonForm>(ShotPrompts());
         form->SetLogon(db.GetLogon());
         form->SetFormUseMode(fumSingleLogon);
         return AsWidget(std::move(form));
       }},
      {"start-task", [] { return AsWidget(std::make_unique<TStartTaskDlg>(TStartTaskCommands{})); }},
      {"select-convert-type", [] { return AsWidget(std::make_unique<TSelectSourceFileTypeDlg>()); }},
      {"options", [&] { return AsWidget(std::make_unique<TLoadOptionDlg>(&db)); }},
      {"database-information",
       [] {
         auto dialog = std::make_unique<TDBInfoDlg>();
         // Only the second argument is filled, with the library version reported by SQLite at run
         // time.
         dialog->ShowInfo("", std::string("DB Type: Sqlite\r\nVersion: ") + sqlite3_libversion());
         return AsWidget(std::move(dialog));
       }},
  };
}
