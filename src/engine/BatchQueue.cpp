/*
 * Owns every batch in FAll and only moves pointers between FEmpty, used last-in first-out, and
 * FFull, kept in publish order, always under FLock. The reading thread calls TakeEmpty then
 * Publish, and the writing thread calls TakeFull then GiveBack. Close sets the flag and wakes both
 * condition variables.
 */
#include "engine/BatchQueue.h"

#include <chrono>

namespace {
// A batch that once held a very large record gives its memory back.
constexpr std::size_t kKeptTextBytes = 4u << 20;
}  // namespace

TBatchQueue::TBatchQueue(int batches) {
  for (int i = 0; i < batches; ++i) {
    // Every batch starts out empty, so the reading side can fill as many as the constructor was
    // given before it must wait.
    FAll.push_back(std::make_unique<TRowBatch>());
    FEmpty.push_back(FAll.back().get());
  }
}

TBatchQueue::~TBatchQueue() = default;

TRowBatch* TBatchQueue::TakeEmpty() {
  std::unique_lock<std::mutex> lock(FLock);
  // This waits with no timeout; only GiveBack or Close wakes it.
  FEmptyReady.wait(lock, [this] { return Closed() || !FEmpty.empty(); });
  if (Closed()) return nullptr;
  TRowBatch* batch = FEmpty.back();
  FEmpty.pop_back();
  return batch;
}

void TBatchQueue::Publish(TRowBatch* batch) {
  {
    std::lock_guard<std::mutex> lock(FLock);
    FFull.push_back(batch);
  }
  FFullReady.notify_one();
}

TRowBatch* TBatchQueue::TakeFull(int waitMs) {
  std::unique_lock<std::mutex> lock(FLock);
  // Hungry is raised only when the writer finds nothing waiting, and it is cleared once the writer
  // gets a batch.
  if (FFull.empty() && !Closed()) {
    FHungry.store(true, std::memory_order_relaxed);
    FFullReady.wait_for(lock, std::chrono::milliseconds(waitMs), [this] { return Closed() || !FFull.empty(); });
  }
  // After Close, batches that were already published are still handed out until FFull is empty.
  if (FFull.empty()) return nullptr;
  FHungry.store(false, std::memory_order_relaxed);
  TRowBatch* batch = FFull.front();
  FFull.pop_front();
  return batch;
}

void TBatchQueue::GiveBack(TRowBatch* batch) {
  batch->Clear();
  // Clear can keep a large buffer; swapping with an empty string frees a Text above 4 MiB (4 << 20
  // bytes).
  if (batch->Text.capacity() > kKeptTextBytes) std::string().swap(batch->Text);
  {
    std::lock_guard<std::mutex> lock(FLock);
    FEmpty.push_back(batch);
  }
  FEmptyReady.notify_one();
}

void TBatchQueue::Close() {
  {
    std::lock_guard<std::mutex> lock(FLock);
    // The flag is stored under the lock so that a waiter cannot check its predicate and miss the
    // wake-up that follows.
    FClosed.store(true, std::memory_order_relaxed);
  }
  FEmptyReady.notify_all();
  FFullReady.notify_all();
}
