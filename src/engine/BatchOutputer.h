/*
 * Pure virtual interface: an implementation receives each item's source name, outcome, converted
 * row count and destination name, as well as the item count, the run's total records, free
 * messages and a reset.
 */
#pragma once
// Per-item progress of an N-to-1 run.
#include <cstdint>
#include <string>

#include "engine/RunOutcome.h"

class TBatchOutputer {
 public:
  virtual ~TBatchOutputer() = default;
  virtual void BeginItem(const std::string& sourceItemName) = 0;
  // Shown as RunOutcomeText.
  virtual void ItemResult(TRunOutcome result) = 0;
  virtual void ItemRows(int64_t convertedCount) = 0;
  virtual void ItemDest(const std::string& destItemName) = 0;
  virtual void Reset() = 0;
  virtual void SetItemCount(int n) = 0;
  virtual void ShowTotal(int64_t totalRecords) = 0;
  virtual void ShowMessage(const std::string& text) = 0;
};
