#include "ui/sqleditor/SqlEditorLauncher.h"

#include <QDialog>
#include <QVBoxLayout>

#include "app/DBConvertApp.h"
#include "sqlite/DBObjectFactory.h"
#include "ui/sqleditor/SqlForm.h"

void ShowSqlEditorModal(QWidget* parent, const std::string& sql) {
  QDialog dialog(parent);
  dialog.setWindowTitle(QString::fromStdString(" " + sql));
  auto* layout = new QVBoxLayout(&dialog);
  TDBObjectFactory* db = TDBConvertApp::DestDBObjectFactory();
  auto* form = new TSqlForm(db ? db->GetConnection() : nullptr, &dialog);
  layout->addWidget(form);
  form->SetSqlText(sql);
  form->ExecuteSql();
  dialog.resize(900, 600);
  dialog.exec();
}
