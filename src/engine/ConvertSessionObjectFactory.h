#pragma once
// Decides, from the conversion type, which option classes take part in a
// session and builds sessions, executors and outputers. Classes of other
// layers are created by qualified name ("U" + name + ".T" + name) from the
// role tables; each layer registers its classes with TRttiUtil.
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/SessionFileSetting.h"
#include "infra/Object.h"

class TConvertSession;
class TConvertTypeOptions;
class TSourceOptions;
class TDestOptions;
class TSourceSetChoiceOptions;
class TSourceSetOptions;
class TDestSetOptions;
class TItemMapOptions;
class TConvertSessionExecutor;
class TConvertOutputer;

class TConvertSessionObjectFactory : public TObject {
 public:
  // The extension table's type for ext (with the dot), or "".
  std::string ConvertTypeOfExtension(const std::string& ext) const;
  // The registered setting; nullptr when the type has none.
  const TSessionFileSetting* GetSessionFileSetting(const std::string& convertType) const;

  // Extension equals a registered one, case-sensitively.
  virtual bool IsSessionFile(const std::string& path) const;
  // Refuses a missing file, a file without a session section and a
  // conversion type (or its halves) that is not registered.
  // The window loads with unattended false (see TSourceOptions::Unattended).
  virtual std::unique_ptr<TConvertSession> LoadSession(const std::string& path, bool unattended = true);
  void CheckSessionFile(const std::string& path) const;
  // A new, unsaved session for "JsonToTable" or "JsonSetToTable".
  virtual std::unique_ptr<TConvertSession> NewSession(const std::string& convertType);
  virtual std::unique_ptr<TConvertSessionExecutor> CreateExecutor();
  virtual std::unique_ptr<TConvertOutputer> CreateOutputer(const std::string& sessionPath, const std::string& logPath);
  virtual void RegisterExtensions() {}
  virtual void RegisterSessionFileSettings() {}
  virtual void RegisterForms() {}
  virtual void RegisterClasses() {}

  void RegisterExtension(const std::string& ext, const std::string& convertType);
  void RegisterSessionFileSetting(const std::string& convertType, TSessionFileSetting setting);
  void RegisterClassName(const std::string& role, const std::string& type, const std::string& className);

  // Class name for a role; raises the lookup errors.
  std::string GetSourceTypeClass(const std::string& type, const std::string& role) const;
  std::string GetDestTypeClass(const std::string& type, const std::string& role) const;

  std::unique_ptr<TSourceOptions> CreateSourceOptions(const std::string& type);
  std::unique_ptr<TDestOptions> CreateDestOptions(const std::string& type);
  std::unique_ptr<TSourceSetChoiceOptions> CreateSourceSetChoiceOptions(const std::string& type);

  std::unique_ptr<TSourceSetOptions> NewSourceSetOptions(const TConvertTypeOptions& type);
  std::unique_ptr<TDestSetOptions> NewDestSetOptions(const TConvertTypeOptions& type);
  std::unique_ptr<TItemMapOptions> NewItemMapOptions(const TConvertTypeOptions& type);

  // "U" + name + ".T" + name.
  static std::string QualifiedName(const std::string& className);

 private:
  std::string LookupClass(const std::string& type, const std::string& role, const char* prefix,
                          const char* typeLabel) const;

  std::map<std::string, std::string> FExtensions;
  std::map<std::string, TSessionFileSetting> FFileSettings;
  std::map<std::pair<std::string, std::string>, std::string> FClasses;  // (role, type)
  std::map<std::string, bool> FRoles;
};
