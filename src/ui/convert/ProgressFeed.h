#pragma once
// What a run on the worker thread says, gathered for the window: the lines
// for the output memo (every one, in order) and the latest state of the item
// and the batch progress groups. The worker writes; the window takes.
#include <QObject>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/ProgressConvertOutputer.h"
#include "engine/ProgressView.h"

// The latest state of one progress group.
struct TProgressState {
  int64_t BarMax = 100;
  int64_t BarPosition = 0;
  std::string Status;
  std::string Percent;
  std::string Hint;
  bool Changed = false;
};

// What the window takes at once.
struct TFeedSnapshot {
  bool ClearMemo = false;
  std::vector<std::string> Lines;
  TProgressState Item;
  TProgressState Batch;
};

class TProgressFeed : public QObject, public TMessageView {
  Q_OBJECT

 public:
  explicit TProgressFeed(QObject* parent = nullptr);

  // The views the monitors drive (any thread).
  TProgressView* ItemView() { return &FItemView; }
  TProgressView* BatchView() { return &FBatchView; }

  void AppendLine(const std::string& text) override;
  void Clear() override;

  // Everything said since the last take (window thread).
  TFeedSnapshot Take();

 signals:
  // Something is waiting to be taken; sent once until the next Take.
  void Pending();

 private:
  class TGroupView : public TProgressView {
   public:
    TGroupView(TProgressFeed* feed, TProgressState TFeedSnapshot::*group) : FFeed(feed), FGroup(group) {}
    void SetBarMax(int64_t max) override;
    void SetBarPosition(int64_t position) override;
    void SetStatusText(const std::string& text) override;
    void SetPercentText(const std::string& text) override;
    void SetHintText(const std::string& text) override;

   private:
    template <class F>
    void Update(F change);
    TProgressFeed* FFeed;
    TProgressState TFeedSnapshot::*FGroup;
  };

  // Called with FMutex held.
  void NotifyLocked();

  std::mutex FMutex;
  TFeedSnapshot FPending;
  bool FSignalled = false;
  TGroupView FItemView{this, &TFeedSnapshot::Item};
  TGroupView FBatchView{this, &TFeedSnapshot::Batch};
};
