#include "sqlite/DestTableCreator.h"

#include "engine/SourceOptions.h"
#include "engine/TableStruct.h"
#include "sqlite/DBObjectFactory.h"

TDestTableCreator::TDestTableCreator(const std::string& kind, TDBDictionary* dictionary, TSqlExecutor* executor)
    : FKind(kind),
      FCommand(std::make_unique<TCreateTableCommand>()),
      FCreator(TDBObjectFactory::CreateTableCreator(kind)),
      FHelper(std::make_unique<TTableCreateHelper>()) {
  FCreator->SetExecutor(executor);
  FCommand->SetDictionary(dictionary);
  FCommand->SetTableCreator(FCreator.get());
  FCommand->SetCreateHelper(FHelper.get());
}

TDestTableCreator::~TDestTableCreator() = default;

bool TDestTableCreator::CreateForSource() {
  FHelper->Schema = FSchema;
  // The item name as the source options define it (a data item "{}|data"
  // names the item "data"); the file name only when they define none.
  FHelper->DefaultTableName =
      FSourceOptions->ItemName.empty() ? FSourceOptions->GetItemName() : FSourceOptions->ItemName;
  FCommand->SetSourceOptions(FSourceOptions);
  FSourceOptions->RefreshTableStruct();
  FHelper->ProposeTypes(FSourceOptions->TableStruct()->GetFieldTypeNames(), FKind);
  return FCommand->ShowForSource();
}
