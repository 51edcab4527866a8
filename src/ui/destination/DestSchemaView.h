#pragma once
// The schema row of the Target page; hidden when the database has none.
#include <string>

#include "ui/wizard/DataConvertView.h"

class QComboBox;
class QLabel;
class TDBDictionary;
class TDestSchemaUIPackage;

class TDestSchemaView : public TDataConvertView {
  Q_OBJECT
 public:
  TDestSchemaView(TPrompts& prompts, TDestSchemaUIPackage& package, TDBDictionary* dictionary);

  // The item matching text, ignoring case; the first item when text is set
  // but not found.
  void SelectSchema(const std::string& text);
  std::string Schema() const;
  QComboBox* SchemaCombo() const { return FSchema; }

 private:
  void SchemaChanged();

  QLabel* FLabel;
  QComboBox* FSchema;
  TDBDictionary* FDictionary;
};
