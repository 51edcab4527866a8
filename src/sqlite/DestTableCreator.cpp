#include "sqlite/DestTableCreator.h"

#include "engine/SourceOptions.h"
#include "engine/TableStruct.h"
#include "sqlite/DBObjectFactory.h"

TDestTableCreator::TDestTableCreator(const std::string& kind, TDBDictionary* dictionary,
                                     TSqlExecutor* executor)
    : kind_(kind),
      command_(std::make_unique<TCreateTableCommand>()),
      executor_(executor),
      creator_(TDBObjectFactory::CreateTableCreator(kind)),
      helper_(std::make_unique<TTableCreateHelper>()) {
  creator_->SetExecutor(executor);
  command_->SetDictionary(dictionary);
  command_->SetTableCreator(creator_.get());
  command_->SetCreateHelper(helper_.get());
}

TDestTableCreator::~TDestTableCreator() = default;

bool TDestTableCreator::CreateForSource() {
  helper_->Schema = schema_;
  helper_->DefaultTableName = sourceOptions_->GetItemName();
  sourceOptions_->RefreshTableStruct();
  helper_->ProposeTypes(sourceOptions_->TableStruct()->GetFieldTypeNames(), kind_);
  return command_->ShowForSource();
}
