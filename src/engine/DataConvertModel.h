#pragma once
// Base of every option object of a session. Each model saves and loads its own
// keys in the session's INI section: integers as decimal text, booleans as
// "1"/"0", lists joined by "|" (see OptionList.h). Keys a model does not write
// stay as they are in the file.
#include <string>

#include "infra/Object.h"

class TIniFile;

class TDataConvertModel : public TObject {
 public:
  // Writes this model's keys into the section of an open INI file.
  virtual void SaveToIni(TIniFile& ini, const std::string& section) = 0;
  // Reads this model's keys; a missing key reads as its default. The file is
  // opened as a TMyIniFile so long values survive.
  virtual void LoadFromIni(TIniFile& ini, const std::string& section) = 0;
  // Other is a model of the same class.
  virtual bool Equals(const TDataConvertModel& other) const = 0;
  // Recomputes what the model derives from its settings.
  virtual void AfterLoad() {}
  // "DataConvertModel class " + class name; subclasses append lines.
  virtual std::string Describe() const;

  void SaveToFile(const std::string& path, const std::string& section);
  void LoadFromFile(const std::string& path, const std::string& section);
};
