/*
 * Collects the worker's output under FMutex and tells the window once per batch. The first change
 * after a Take posts Pending, and later changes only add to FPending until the window takes it.
 * Both progress groups write through TGroupView.
 */
#include "ui/convert/ProgressFeed.h"

TProgressFeed::TProgressFeed(QObject* parent) : QObject(parent) {}

void TProgressFeed::NotifyLocked() {
  // FSignalled keeps one queued Pending per Take, however many changes arrive.
  if (FSignalled) return;
  FSignalled = true;
  // Queued: the receiver lives on the window thread whoever calls.
  QMetaObject::invokeMethod(this, &TProgressFeed::Pending, Qt::QueuedConnection);
}

void TProgressFeed::AppendLine(const std::string& text) {
  std::lock_guard lock(FMutex);
  FPending.Lines.push_back(text);
  NotifyLocked();
}

void TProgressFeed::Clear() {
  std::lock_guard lock(FMutex);
  FPending.Lines.clear();
  // Lines gathered before the clear are dropped, so every line in the snapshot comes after it.
  FPending.ClearMemo = true;
  NotifyLocked();
}

TFeedSnapshot TProgressFeed::Take() {
  std::lock_guard lock(FMutex);
  TFeedSnapshot taken = std::move(FPending);
  // Everything is reset, then the bars' values are copied back, so a later update of only the
  // position still carries the last maximum and texts.
  FPending = TFeedSnapshot();
  // The bars keep their state; only the change marks start over.
  FPending.Item = taken.Item;
  FPending.Item.Changed = false;
  FPending.Batch = taken.Batch;
  FPending.Batch.Changed = false;
  FSignalled = false;
  return taken;
}

template <class F>
void TProgressFeed::TGroupView::Update(F change) {
  std::lock_guard lock(FFeed->FMutex);
  // The member pointer picks Item or Batch, so one template serves both groups.
  TProgressState& state = FFeed->FPending.*FGroup;
  change(state);
  state.Changed = true;
  FFeed->NotifyLocked();
}

void TProgressFeed::TGroupView::SetBarMax(int64_t max) {
  Update([max](TProgressState& s) { s.BarMax = max; });
}
void TProgressFeed::TGroupView::SetBarPosition(int64_t position) {
  Update([position](TProgressState& s) { s.BarPosition = position; });
}
void TProgressFeed::TGroupView::SetStatusText(const std::string& text) {
  Update([&text](TProgressState& s) { s.Status = text; });
}
void TProgressFeed::TGroupView::SetPercentText(const std::string& text) {
  Update([&text](TProgressState& s) { s.Percent = text; });
}
void TProgressFeed::TGroupView::SetHintText(const std::string& text) {
  Update([&text](TProgressState& s) { s.Hint = text; });
}
