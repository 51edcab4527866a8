#pragma once
// Exposes a window of the inner reader's records: LoadRows records starting
// at record firstRow (= SkipRows + 1).
#include <algorithm>

#include "engine/FilterDataReader.h"

class TPartRowDataReader : public TFilterDataReader {
 public:
  TPartRowDataReader(TDataReader* inner, int64_t loadRows, int64_t firstRow)
      : TFilterDataReader(inner), FLoadRows(loadRows), FFirstRow(firstRow) {}

  int64_t RowCount() override { return std::max<int64_t>(0, std::min(FInner->RowCount() + 1 - FFirstRow, FLoadRows)); }
  void GotoIndex(int64_t n) override { FInner->GotoIndex(n + FFirstRow - 1); }
  int64_t RecNo() const override { return FInner->RecNo() - FFirstRow + 1; }
  // Only records inside the window are current: an empty window must not
  // hand out the records it skips.
  bool HasNext() override {
    int64_t n = RecNo();
    return n >= 1 && n <= RowCount() && FInner->HasNext();
  }

 private:
  int64_t FLoadRows;
  int64_t FFirstRow;
};
