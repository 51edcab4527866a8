/*
 * Options for a source set made of many items that share one set of source options: the choice
 * lists the items, and selecting one loads it into the shared options and reloads its columns.
 * Loading reads the choice, then the source options, then makes the choice's first item the
 * source. Equality needs the other to be of this type, with equal choice and source options.
 */
#include "engine/NItemSourceSetOptions.h"

TNItemSourceSetOptions::TNItemSourceSetOptions(std::string itemType, std::unique_ptr<TSourceOptions> source,
                                               std::unique_ptr<TSourceSetChoiceOptions> choice)
    : TSourceSetOptions(std::move(itemType), std::move(source)), FChoice(std::move(choice)) {
  // Every set of this kind marks its source options as many-to-one.
  FSourceOptions->SetType = "SetTypeNTo1";
}

void TNItemSourceSetOptions::SaveToIni(TIniFile& ini, const std::string& section) {
  FChoice->SaveToIni(ini, section);
  FSourceOptions->SaveToIni(ini, section);
}

void TNItemSourceSetOptions::LoadFromIni(TIniFile& ini, const std::string& section) {
  FChoice->LoadFromIni(ini, section);
  // The choice is settled before the source options load, so that its first item can be taken.
  FChoice->AfterLoad();
  FSourceOptions->LoadFromIni(ini, section);
  std::string first = FChoice->GetFirstItem();
  // When the choice names no first item, item 0 is used; with no items the source name is left as
  // loaded.
  if (first.empty() && FChoice->ItemCount() > 0) first = FChoice->GetItemName(0);
  if (!first.empty()) {
    FSourceOptions->SetSourceName(first);
    FSourceOptions->LoadColumns();
  }
}

bool TNItemSourceSetOptions::Equals(const TDataConvertModel& other) const {
  auto* o = dynamic_cast<const TNItemSourceSetOptions*>(&other);
  return o && FChoice->Equals(*o->FChoice) && FSourceOptions->Equals(*o->FSourceOptions);
}

void TNItemSourceSetOptions::AfterLoad() { FSourceOptions->AfterLoad(); }

std::string TNItemSourceSetOptions::Describe() const {
  return TSourceSetOptions::Describe() + "\r\n" + FChoice->Describe();
}

std::string TNItemSourceSetOptions::GetDescription() const { return FChoice->GetDescription(); }

void TNItemSourceSetOptions::AfterConvertAll(const std::vector<std::string>& succeeded) {
  FChoice->AfterConvertAll(succeeded);
}

void TNItemSourceSetOptions::SelectItem(int i) {
  FChoice->SelectItem(i, *FSourceOptions);
  FSourceOptions->LoadColumns();
}

int TNItemSourceSetOptions::ItemCount() const { return FChoice->ItemCount(); }

std::string TNItemSourceSetOptions::GetItemName(int i) { return FChoice->GetItemName(i); }
