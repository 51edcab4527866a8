/*
 * Forwards saving, loading and post-load work to FDestOptions; Equals is true only for another
 * T1ItemDestSetOptions whose destination options are equal.
 */
#include "engine/1ItemDestSetOptions.h"

void T1ItemDestSetOptions::SaveToIni(TIniFile& ini, const std::string& section) {
  FDestOptions->SaveToIni(ini, section);
}

void T1ItemDestSetOptions::LoadFromIni(TIniFile& ini, const std::string& section) {
  FDestOptions->LoadFromIni(ini, section);
}

bool T1ItemDestSetOptions::Equals(const TDataConvertModel& other) const {
  auto* o = dynamic_cast<const T1ItemDestSetOptions*>(&other);
  return o && FDestOptions->Equals(*o->FDestOptions);
}

void T1ItemDestSetOptions::AfterLoad() { FDestOptions->AfterLoad(); }
