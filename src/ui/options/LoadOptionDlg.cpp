/*
 * A dialog that lists the field-type modes of a table creator for the database type and stores the
 * chosen one as the default field type on OK.
 */
#include "ui/options/LoadOptionDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>

#include "infra/Settings.h"
#include "sqlite/DBFactories.h"
#include "sqlite/DBObjectFactory.h"
#include "sqlite/TableCreator.h"

TLoadOptionDlg::TLoadOptionDlg(TDBObjectFactory* db, QWidget* parent) : QDialog(parent), FFieldTypes(new QComboBox) {
  setObjectName("LoadOptionDlg");
  setWindowTitle("Options");
  auto* form = new QFormLayout(this);
  FFieldTypes->setObjectName("cbbFieldType");
  FFieldTypes->setMinimumWidth(200);
  form->addRow("&Default Field Type", FFieldTypes);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("btnOK");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("btnCancel");
  // OK goes through Save, which stores the setting before accepting.
  connect(buttons, &QDialogButtonBox::accepted, this, &TLoadOptionDlg::Save);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  form->addRow(buttons);

  if (!db) db = GetDestDBObjectFactory();
  // With no factory at all, the list stays empty and nothing is preselected.
  if (!db) return;
  std::unique_ptr<TTableCreator> creator = TDBObjectFactory::CreateTableCreator(db->GetDBType());
  for (const std::string& mode : creator->FieldTypeModes()) FFieldTypes->addItem(QString::fromStdString(mode));
  // The list holds the modes in lower case; the current type may be spelled otherwise.
  FFieldTypes->setCurrentIndex(
      FFieldTypes->findText(QString::fromStdString(creator->DefaultColumnType()), Qt::MatchFixedString));
}

void TLoadOptionDlg::Save() {
  TSettings::SetDefaultFieldType(FFieldTypes->currentText().toStdString());
  accept();
}

std::unique_ptr<QDialog> CreateOptionsDialog(QWidget* parent) {
  // Passing no factory makes the dialog use the destination's factory.
  return std::make_unique<TLoadOptionDlg>(nullptr, parent);
}
