#pragma once
// What became of the records of a run (or of one item of it) and why it
// ended: computed once by the engine, worded once, and shown alike by the
// log, the Convert page and the command line.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ChildRows.h"

// Why a run ended.
enum class TRunEnd { Completed, ErrorLimit, StoppedByUser, StoppedBySignal, Failed };

struct TRunAccount {
  // Records of the source (of its row window); -1 when not known.
  int64_t SourceRecords = -1;
  // Records taken from the source.
  int64_t Read = 0;
  // Rows that stayed in the table; Update and Upsert tell them apart.
  int64_t Inserted = 0;
  int64_t Updated = 0;
  bool SplitWrites = false;
  // Records in the bad file.
  int64_t Rejected = 0;
  // Read but not written: rolled back, not committed, or an update whose
  // key matched no row (NotMatched of them).
  int64_t NotLoaded = 0;
  int64_t NotMatched = 0;
  // Items (files) of the run that were never read.
  int FilesNotRead = 0;
  std::vector<std::string> BadFiles;
  // Child Tables: the rows each child table kept, over the run so far.
  std::vector<TTableRowCount> ChildRows;

  TRunEnd End = TRunEnd::Completed;
  int ErrorLimit = 0;
  int Signal = 0;
  // The failure's own words (TRunEnd::Failed).
  std::string Error;
  // The whole load was undone; the table kept OldRows rows (-1 unknown).
  bool RolledBack = false;
  int64_t OldRows = -1;
  // Where a re-run continues: the record number in the source (0 when
  // nothing is left to do) and, in a run of several files, the file.
  int64_t ResumeRecord = 0;
  std::string ResumeItem;
  // The run's first record in the source (Skip Rows + 1).
  int64_t FirstRecord = 1;

  int64_t Written() const { return Inserted + Updated; }
  // Records after the point where the run ended; -1 when not known.
  int64_t NotRead() const;
  bool EndedEarly() const { return End != TRunEnd::Completed; }
  // An item's account added to the run's; the first reason that ended an
  // item early stays, a stop or a failure before an error limit.
  void Add(const TRunAccount& item);
  // Every row written so far was undone with the load.
  void TakeBackWrites();
};

// How the account is worded where it is shown: the destination named after
// "rows written", and the way a re-run skips records.
struct TAccountWording {
  std::string Table;
  std::string SkipName = "Skip Rows";
  std::string LimitName = "Errors to allow";
  // A dry run: the rows that would be inserted and updated.
  bool WouldBe = false;
};

// "431000 of 2000000 records read, 431000 rows written, 0 rejected, 0 not
// loaded, 1569000 not read. Stopped by the user at record 431001. A re-run
// with Skip Rows 431000 continues from record 431001."
std::string RunAccountText(const TRunAccount& account, const TAccountWording& wording = {});
// The counts alone (the first sentence, without its full stop).
std::string RunCountsText(const TRunAccount& account, const TAccountWording& wording = {});
// Why the run ended and where a re-run continues.
std::string RunEndText(const TRunAccount& account, const TAccountWording& wording = {});
// The cause of a failure in one line: the last line of its message (a
// statement's text comes first, the database's words last).
std::string FailureCause(const std::string& message);
// "SIGINT", "SIGTERM" or "signal N".
std::string SignalName(int signal);
