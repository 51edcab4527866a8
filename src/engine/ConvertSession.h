#pragma once
// Everything one import needs: six option objects in fixed order (convert
// type, source set, destination set, item map, rows select, misc) and the
// convert item the executor configures per item.
#include <memory>
#include <string>
#include <vector>

#include "engine/ConvertMiscOptions.h"
#include "engine/ConvertRowsSelectOptions.h"
#include "engine/ConvertTypeOptions.h"
#include "engine/DestSetOptions.h"
#include "engine/ItemMapOptions.h"
#include "engine/SourceSetOptions.h"
#include "engine/TaskSession.h"

class TConvertItem;
class TConvertSessionObjectFactory;

class TConvertSession : public TTaskSession {
 public:
  // The option objects come from factory (the process-wide one when null).
  explicit TConvertSession(std::unique_ptr<TConvertTypeOptions> typeOptions,
                           TConvertSessionObjectFactory* factory = nullptr);
  ~TConvertSession() override;

  TConvertTypeOptions* TypeOptions() const { return FTypeOptions; }
  TSourceSetOptions* SourceSet() const { return FSourceSet; }
  TDestSetOptions* DestSet() const { return FDestSet; }
  TItemMapOptions* ItemMap() const { return FItemMap; }
  TConvertRowsSelectOptions* RowsSelect() const { return FRowsSelect; }
  TConvertMiscOptions* Misc() const { return FMisc; }
  TConvertItem* Item() const { return FItem.get(); }
  TConvertSessionObjectFactory* Factory() const { return FFactory; }
  const std::vector<std::unique_ptr<TDataConvertModel>>& Models() const { return FModels; }
  // The source and destination options of the current item.
  TSourceOptions* SourceOptions() const { return FSourceSet->SourceOptions(); }
  TDestOptions* DestOptions() const { return FDestSet->DestOptions(); }

  // Keeps the previous file as path + ".bak" and adds path to the recent list.
  void SaveToFile(const std::string& path) override;
  void LoadFromFile(const std::string& path) override;
  bool Equals(const TTaskSession& other) const override;
  void SaveOptions(const std::string& path) override;
  bool IsEmpty() override;
  std::unique_ptr<TTaskSession> Clone() const override;
  std::string Describe() const override;

  int ItemCount() const;
  void ConfigOne(int i);
  bool CanConvertOne();
  void AfterConvertOne(int i);
  std::string GetSourceItemName() const;
  std::string GetDestItemName() const;

 private:
  TConvertSessionObjectFactory* FFactory;
  std::vector<std::unique_ptr<TDataConvertModel>> FModels;
  TConvertTypeOptions* FTypeOptions;
  TSourceSetOptions* FSourceSet;
  TDestSetOptions* FDestSet;
  TItemMapOptions* FItemMap;
  TConvertRowsSelectOptions* FRowsSelect;
  TConvertMiscOptions* FMisc;
  std::unique_ptr<TConvertItem> FItem;
};
