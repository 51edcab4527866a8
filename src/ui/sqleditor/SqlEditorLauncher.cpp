#include "ui/sqleditor/SqlEditorLauncher.h"

#include <QDialog>
#include <QVBoxLayout>

#include "app/DBConvertApp.h"
#include "sqlite/DBObjectFactory.h"
#include "ui/common/ConnectionLease.h"
#include "ui/sqleditor/SqlForm.h"

void ShowSqlEditorModal(QWidget* parent, TPrompts& prompts, const std::string& sql) {
  TDBObjectFactory* db = TDBConvertApp::DestDBObjectFactory();
  TSqliteConnection* connection = db ? db->GetConnection() : nullptr;
  // The page that shows the rows runs inside a command that leases the
  // connection; the editor's worker needs it meanwhile. Declared first, so
  // the lease comes back only after the editor has gone.
  TConnectionLease::TPause pause(connection);
  QDialog dialog(parent);
  dialog.setWindowTitle(QString::fromStdString(" " + sql));
  auto* layout = new QVBoxLayout(&dialog);
  auto* form = new TSqlForm(connection, prompts, &dialog);
  layout->addWidget(form);
  form->SetSqlText(sql);
  form->ExecuteSql();
  dialog.resize(900, 600);
  dialog.exec();
}
