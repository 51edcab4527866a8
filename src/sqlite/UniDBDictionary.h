#pragma once
// Dictionary answering through the catalogue queries of the access layer.
#include "sqlite/DBDictionary.h"

class TUniDBDictionary : public TDBDictionary {
 public:
  std::string GetConnectionText() override;
  std::vector<std::string> GetTables(const std::string& schema) override;
  std::vector<std::string> GetViews(const std::string& schema) override;

 protected:
  std::vector<std::string> GetObjects(const std::string& schema, const char* type);
};
