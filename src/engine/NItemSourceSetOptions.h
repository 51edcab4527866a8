#pragma once
// An N-to-1 source set: a choice object lists the items; every item is read
// with the same stored column selection.
#include <memory>

#include "engine/SourceSetChoiceOptions.h"
#include "engine/SourceSetOptions.h"

class TNItemSourceSetOptions : public TSourceSetOptions {
 public:
  TNItemSourceSetOptions(std::string itemType, std::unique_ptr<TSourceOptions> source,
                         std::unique_ptr<TSourceSetChoiceOptions> choice);

  TSourceSetChoiceOptions* Choice() const { return FChoice.get(); }

  void SaveToIni(TIniFile& ini, const std::string& section) override;
  void LoadFromIni(TIniFile& ini, const std::string& section) override;
  bool Equals(const TDataConvertModel& other) const override;
  void AfterLoad() override;
  std::string Describe() const override;
  std::string GetDescription() const override;
  void AfterConvertAll(const std::vector<std::string>& succeeded) override;
  void SelectItem(int i) override;
  int ItemCount() const override;
  std::string GetItemName(int i) override;

 private:
  std::unique_ptr<TSourceSetChoiceOptions> FChoice;
};
