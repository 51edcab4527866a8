#pragma once
// Column type proposed for a detected field type, one table per database
// kind.
#include <map>
#include <string>

class TFieldTypeProposalMap {
 public:
  TFieldTypeProposalMap();
  // Selects the table of a kind (lower case: "sqlite", ...).
  void SetDBType(const std::string& kind);
  // type: the field type name without "ft", lower case; falls back to the
  // entry of "unknown".
  std::string Propose(const std::string& type) const;

 private:
  std::map<std::string, std::map<std::string, std::string>> FTables;
  const std::map<std::string, std::string>* FCurrent = nullptr;
};
