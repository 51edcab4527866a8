/*
 * Fills the schema combo from the database dictionary, selects the default schema and reports the
 * user's picks as changes. The label and combo show only when the dictionary says the database
 * supports schemas.
 */
#include "ui/destination/DestSchemaView.h"

#include <QComboBox>
#include <QLabel>

#include "sqlite/DBDictionary.h"
#include "ui/destination/TableDestUIPackage.h"

TDestSchemaView::TDestSchemaView(TPrompts& prompts, TDestSchemaUIPackage& package, TDBDictionary* dictionary)
    : TDataConvertView(prompts),
      FLabel(package.lblDestSchema),
      FSchema(package.cbbDestSchema),
      FDictionary(dictionary) {
  const bool schemas = FDictionary && FDictionary->SupportsSchemas();
  FLabel->setVisible(schemas);
  FSchema->setVisible(schemas);
  FSchema->clear();
  if (FDictionary) {
    for (const std::string& s : FDictionary->GetSchemas()) FSchema->addItem(QString::fromStdString(s));
    SelectSchema(FDictionary->GetDefaultSchema());
  }
  RegisterEvent(FSchema, "OnChange");
  // QComboBox::activated fires only on a user's choice, not when code sets the index.
  connect(FSchema, &QComboBox::activated, this, &TDestSchemaView::SchemaChanged);
}

void TDestSchemaView::SelectSchema(const std::string& text) {
  int i = FSchema->findText(QString::fromStdString(text), Qt::MatchFixedString);
  // A name that is set but not in the list falls back to the first item, e.g. "sales" among "dbo",
  // "hr" selects "dbo". An empty name, or an empty list, leaves index -1, which is no selection.
  if (i < 0 && !text.empty() && FSchema->count() > 0) i = 0;
  FSchema->setCurrentIndex(i);
}

std::string TDestSchemaView::Schema() const { return FSchema->currentText().toStdString(); }

// The Target page has no table-list grid to refill.
void TDestSchemaView::SchemaChanged() { DoChange(FSchema); }
