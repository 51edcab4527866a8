#pragma once
// Counts, times and texts of the running item, and the events outputers
// listen to.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/RunAccount.h"

class TConvertStatus {
 public:
  using TEvent = std::function<void()>;
  TEvent OnStart, OnEnd, OnError, OnMessage, OnProgress;
  // A commit made records final: CommitNote says how far, for the log.
  TEvent OnCommit;

  int64_t TotalRows = -1;  // -1 when unknown
  int64_t ConvertedCount = 0;
  int64_t ErrorCount = 0;
  // Records of the item that are neither written nor in the bad file (a
  // stop, a failure, an update that matched no row); named in the log.
  int64_t NotLoadedCount = 0;
  int64_t StartTime = 0;  // milliseconds, steady clock
  int64_t EndTime = 0;
  std::string Message;
  std::string ErrorText;
  std::string SourceDescription;
  std::string DestDescription;
  std::string CommitNote;
  // What became of the item's records, settled when the item ends (also
  // when it fails).
  TRunAccount Account;

  void Start();
  void Finish();
  void NotifyError() { Fire(OnError); }
  void NotifyMessage() { Fire(OnMessage); }
  void NotifyProgress() { Fire(OnProgress); }
  void NotifyCommit() { Fire(OnCommit); }
  int64_t Elapsed() const;
  // Takes ConvertedCount as the total when nothing failed.
  void SettleTotal();

  static int64_t NowMs();

 private:
  static void Fire(const TEvent& event) {
    if (event) event();
  }
};
