/*
 * Bridges the abstract INI save and load to file paths, and names each model by its runtime class.
 */
#include "engine/DataConvertModel.h"

#include <filesystem>

#include "infra/IniFile.h"
#include "infra/MyIniFile.h"
#include "infra/RttiUtil.h"

std::string TDataConvertModel::Describe() const {
  return "DataConvertModel class " + TRttiUtil::ClassNameOf(typeid(*this));
}

void TDataConvertModel::SaveToFile(const std::string& path, const std::string& section) {
  TIniFile ini(path);
  SaveToIni(ini, section);
}

void TDataConvertModel::LoadFromFile(const std::string& path, const std::string& section) {
  // Loading resolves the path to an absolute one first; saving opens the given path as is.
  TMyIniFile ini(std::filesystem::absolute(path).string());
  LoadFromIni(ini, section);
}
