#pragma once
// What kind of conversion a session is: "JsonToTable" (1-to-1) or
// "JsonSetToTable" (N-to-1), split into its source and destination types.
#include <memory>
#include <optional>
#include <string>

#include "engine/DataConvertModel.h"

enum class TConvertShape { OneToOne, NToOne, NToN, Other };

class TConvertTypeOptions : public TDataConvertModel {
 public:
  std::string ConvertType;
  std::string SourceType;
  std::string DestType;
  std::string SourceStoreType;  // "File" or "Url" for 1-to-1, else empty

  TConvertTypeOptions() = default;
  // SourceType and DestType split around the first "To".
  explicit TConvertTypeOptions(const std::string& convertType);
  // Copies the four fields; an empty SourceType or DestType is recomputed.
  std::unique_ptr<TConvertTypeOptions> Copy() const;
  // From a session file: nullptr when the file has no session kind or the
  // kind's section lacks SourceType or DestType.
  static std::unique_ptr<TConvertTypeOptions> FromSessionFile(const std::string& path);
  static std::string ReadSourceStoreType(const std::string& path);

  void SaveToIni(TIniFile& ini, const std::string& section) override;
  void LoadFromIni(TIniFile& ini, const std::string& section) override;
  bool Equals(const TDataConvertModel& other) const override;
  std::string Describe() const override;
  // "ConvertType: %s, SourceType: %s, DestType: %s, SourceStoreType: %s"
  std::string DescriptionLine() const;

  TConvertShape Shape() const;
  // "tables", "collections" or "files", for run summaries.
  std::string PluralNoun() const;

  static bool IsSetType(const std::string& type);
  // "JsonSet" -> "Json".
  static std::string ItemTypeOf(const std::string& type);
};

// "Load", "Unload", "Import", "Export" or "Convert": the first of these that
// the file holds as a section (any case); empty when it holds none.
std::string SessionKindOfFile(const std::string& path);
