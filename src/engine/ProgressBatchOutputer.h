#pragma once
// Per-item progress bar of an N-to-1 run: one step per finished item.
#include "engine/BatchOutputer.h"
#include "engine/GUIProgressMonitor.h"

class TProgressBatchOutputer : public TBatchOutputer {
 public:
  // noun: the plural of the source type ("files").
  TProgressBatchOutputer(TProgressView* view, const std::string& noun);

  void BeginItem(const std::string&) override {}
  void ItemResult(TRunOutcome result) override;
  void ItemRows(int64_t) override {}
  void ItemDest(const std::string&) override {}
  void Reset() override;
  void SetItemCount(int n) override;
  void ShowTotal(int64_t totalRecords) override;
  void ShowMessage(const std::string& text) override;

  TGUIProgressMonitor& Monitor() { return FMonitor; }

 private:
  TGUIProgressMonitor FMonitor;
  int64_t FDone = 0;
};
