/*
 * Opens the "Create Table" dialog for the database tree, either empty for a new table or view-only
 * for an existing one. Each call makes its own table creator for the database's type, bound to its
 * SQL executor, and declares it before the dialog so the dialog is destroyed first and the creator
 * outlives it.
 */
#include "ui/destination/CreateTableLauncher.h"

#include <exception>
#include <memory>

#include "sqlite/DBDictionary.h"
#include "sqlite/DBObjectFactory.h"
#include "sqlite/TableCreator.h"
#include "sqlite/UniSqlExecutor.h"
#include "ui/common/Prompts.h"
#include "ui/destination/CreateTableDlg.h"

namespace {
std::unique_ptr<TTableCreator> CreatorFor(TDBObjectFactory& db) {
  std::unique_ptr<TTableCreator> creator = TDBObjectFactory::CreateTableCreator(db.GetDBType());
  creator->SetExecutor(db.GetSqlExecutor());
  return creator;
}
}  // namespace

bool ShowCreateNewTable(QWidget* parent, TPrompts& prompts, TDBObjectFactory& db) {
  std::unique_ptr<TTableCreator> creator = CreatorFor(db);
  TCreateTableDlg dialog(*creator, db.GetDictionary(), prompts, parent);
  // No proposals means no column rows; without a dictionary the schema is left empty.
  dialog.FillFromProposals({}, "", db.GetDictionary() ? db.GetDictionary()->GetDefaultSchema() : "");
  dialog.exec();
  return dialog.Created();
}

void ShowTableStruct(QWidget* parent, TPrompts& prompts, TDBObjectFactory& db, const std::string& table) {
  TDBDictionary* dictionary = db.GetDictionary();
  std::unique_ptr<TTableInfo> info;
  try {
    info = dictionary->GetTableInfo(dictionary->GetDefaultSchema(), table);
  } catch (const std::exception& e) {
    // A failed lookup is only reported; the dialog is never opened.
    prompts.Warn(parent, e.what());
    return;
  }
  std::unique_ptr<TTableCreator> creator = CreatorFor(db);
  TCreateTableDlg dialog(*creator, dictionary, prompts, parent);
  dialog.ShowViewOnly(*info);
  dialog.exec();
}
