/*
 * Forwards saving, loading, comparison and post-load work to FSourceOptions, with no state of its
 * own.
 */
#include "engine/1ItemSourceSetOptions.h"

void T1ItemSourceSetOptions::SaveToIni(TIniFile& ini, const std::string& section) {
  FSourceOptions->SaveToIni(ini, section);
}

void T1ItemSourceSetOptions::LoadFromIni(TIniFile& ini, const std::string& section) {
  FSourceOptions->LoadFromIni(ini, section);
  // Reading a section also runs LoadColumns right after the options are loaded.
  FSourceOptions->LoadColumns();
}

bool T1ItemSourceSetOptions::Equals(const TDataConvertModel& other) const {
  auto* o = dynamic_cast<const T1ItemSourceSetOptions*>(&other);
  return o && FSourceOptions->Equals(*o->FSourceOptions);
}

void T1ItemSourceSetOptions::AfterLoad() { FSourceOptions->AfterLoad(); }

// The index is ignored: the one item is named after the source.
std::string T1ItemSourceSetOptions::GetItemName(int) { return FSourceOptions->GetSourceName(); }
