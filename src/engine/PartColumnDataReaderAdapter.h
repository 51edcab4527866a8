#pragma once
// Owns at most one column-subset decorator.
#include <memory>
#include <vector>

#include "engine/PartColumnDataReader.h"

class TPartColumnDataReaderAdapter {
 public:
  // Frees the previous decorator and returns a new one over inner.
  TDataReader* Wrap(TDataReader* inner, const std::vector<int>* indexes) {
    FReader = std::make_unique<TPartColumnDataReader>(inner, indexes);
    return FReader.get();
  }

 private:
  std::unique_ptr<TPartColumnDataReader> FReader;
};
