#pragma once
// Exposes a subset of the inner reader's columns: column i is inner column
// indexes[i]; an index of -1 reads as an empty name and empty values.
#include <vector>

#include "engine/FilterDataReader.h"

class TPartColumnDataReader : public TFilterDataReader {
 public:
  // The index list is not owned and must outlive the reader.
  TPartColumnDataReader(TDataReader* inner, const std::vector<int>* indexes)
      : TFilterDataReader(inner), FIndexes(indexes) {}

  int ColumnCount() const override { return static_cast<int>(FIndexes->size()); }
  std::string GetColumnName(int i) override {
    int inner = (*FIndexes)[i];
    return inner < 0 ? std::string() : FInner->GetColumnName(inner);
  }
  std::string_view GetValue(int i) override {
    int inner = (*FIndexes)[i];
    return inner < 0 ? std::string_view() : FInner->GetValue(inner);
  }
  std::string_view FilteredValue(int i) override {
    int inner = (*FIndexes)[i];
    return inner < 0 ? std::string_view() : FInner->FilteredValue(inner);
  }

 private:
  const std::vector<int>* FIndexes;
};
