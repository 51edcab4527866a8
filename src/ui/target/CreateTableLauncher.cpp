/*
 * Opens "Create Table" modally for a database object factory: either an empty new table in the
 * default schema, or an existing table shown view only. Each entry point makes its own table
 * creator for the database type, wires it to the factory's SQL executor and keeps it alive past
 * the dialog.
 */
#include "ui/target/CreateTableLauncher.h"

#include <QApplication>
#include <QMessageBox>
#include <exception>
#include <memory>

#include "sqlite/DBDictionary.h"
#include "sqlite/DBObjectFactory.h"
#include "sqlite/TableCreator.h"
#include "sqlite/UniSqlExecutor.h"
#include "ui/target/CreateTableDlg.h"
#include "ui/target/TargetPrompts.h"

namespace {
std::unique_ptr<TTableCreator> CreatorFor(TDBObjectFactory& db) {
  std::unique_ptr<TTableCreator> creator = TDBObjectFactory::CreateTableCreator(db.GetDBType());
  creator->SetExecutor(db.GetSqlExecutor());
  return creator;
}
}  // namespace

bool ShowCreateNewTable(QWidget* parent, TDBObjectFactory& db) {
  std::unique_ptr<TTableCreator> creator = CreatorFor(db);
  TCreateTableDlg dialog(*creator, db.GetDictionary(), TTargetPrompts::Current(), parent);
  // No proposals give an empty columns grid; without a dictionary the schema is empty.
  dialog.FillFromProposals({}, "", db.GetDictionary() ? db.GetDictionary()->GetDefaultSchema() : "");
  dialog.exec();
  return dialog.Created();
}

void ShowTableStruct(QWidget* parent, TDBObjectFactory& db, const std::string& table) {
  TDBDictionary* dictionary = db.GetDictionary();
  std::unique_ptr<TTableInfo> info;
  try {
    // A failed lookup shows a warning and opens no dialog.
    info = dictionary->GetTableInfo(dictionary->GetDefaultSchema(), table);
  } catch (const std::exception& e) {
    QMessageBox::warning(parent, QApplication::applicationName(), e.what());
    return;
  }
  // Declared before the dialog so it is destroyed after the dialog.
  std::unique_ptr<TTableCreator> creator = CreatorFor(db);
  TCreateTableDlg dialog(*creator, dictionary, TTargetPrompts::Current(), parent);
  dialog.ShowViewOnly(*info);
  dialog.exec();
}
