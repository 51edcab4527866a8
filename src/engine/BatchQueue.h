#pragma once
// The meeting point of a run's reading and writing threads: a fixed set of
// batches going round, filled by the one and emptied by the other, so that
// the reading side is never more than a few batches ahead.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/RowBatch.h"

class TBatchQueue {
 public:
  explicit TBatchQueue(int batches);
  ~TBatchQueue();

  // Reading side: a cleared batch to fill; waits for one; nullptr once
  // closed.
  TRowBatch* TakeEmpty();
  void Publish(TRowBatch* batch);
  // Writing side: the oldest filled batch; nullptr when none came within
  // waitMs or the queue is closed.
  TRowBatch* TakeFull(int waitMs);
  void GiveBack(TRowBatch* batch);
  // Wakes both sides; from now on the reading side gets no batch.
  void Close();
  bool Closed() const { return FClosed.load(std::memory_order_relaxed); }
  // The writing side waits for a batch: the reading side hands over what
  // it has rather than fill its batch first.
  bool Hungry() const { return FHungry.load(std::memory_order_relaxed); }

 private:
  std::mutex FLock;
  std::condition_variable FEmptyReady;
  std::condition_variable FFullReady;
  std::vector<std::unique_ptr<TRowBatch>> FAll;
  std::vector<TRowBatch*> FEmpty;
  std::deque<TRowBatch*> FFull;
  std::atomic<bool> FClosed{false};
  std::atomic<bool> FHungry{false};
};
