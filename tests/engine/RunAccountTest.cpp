// The one wording of a run's account: what became of its records and why
// it ended.
#include <gtest/gtest.h>

#include <csignal>

#include "engine/RunAccount.h"

namespace {

// NotLoaded is derived as read minus written minus rejected; for example, Counts(7, 5, 0, 3) gives
// 2. A source total of -1 means the total is unknown.
TRunAccount Counts(int64_t source, int64_t read, int64_t written, int64_t rejected) {
  TRunAccount a;
  a.SourceRecords = source;
  a.Read = read;
  a.Inserted = written;
  a.Rejected = rejected;
  a.NotLoaded = read - written - rejected;
  return a;
}

// Each case fixes the wording of one ending. "of N" and a "not read" count appear only when fewer
// records were read than the source holds: 431000 of 2000000 gives 1569000 not read.
TEST(RunAccountTest, WordsEveryWayARunEnds) {
  struct Case {
    const char* name;
    TRunAccount account;
    TAccountWording wording;
    std::string text;
  };
  std::vector<Case> cases;
  cases.push_back({"completed", Counts(3, 3, 3, 0), {}, "3 records read, 3 rows written, 0 rejected, 0 not loaded. Completed."});
  {
    TRunAccount a = Counts(2000000, 431000, 431000, 0);
    a.End = TRunEnd::StoppedByUser;
    // The re-run advice is derived from the resume record: record 431001 means Skip Rows 431000.
    a.ResumeRecord = 431001;
    cases.push_back({"stopped by the user", a, {},
                     "431000 of 2000000 records read, 431000 rows written, 0 rejected, 0 not loaded, 1569000 not read. "
                     "Stopped by the user at record 431001. A re-run with Skip Rows 431000 continues from record "
                     "431001."});
    a.End = TRunEnd::StoppedBySignal;
    a.Signal = SIGINT;
    // The wording can add the table name ("written to t") and swap the option name used in the
    // advice; SkipName is used exactly as given, with the number appended.
    TAccountWording cmd;
    cmd.Table = "t";
    cmd.SkipName = "skip_rows=";
    cases.push_back({"stopped by a signal, command-line words", a, cmd,
                     "431000 of 2000000 records read, 431000 rows written to t, 0 rejected, 0 not loaded, 1569000 not "
                     "read. Stopped by SIGINT at record 431001. A re-run with skip_rows=431000 continues from record "
                     "431001."});
  }
  {
    // The rejected count is set against ErrorLimit as "more than 2". With a resume record of 1,
    // the advice is to start again rather than to skip rows. A single bad file is named by its
    // full path.
    TRunAccount a = Counts(7, 5, 0, 3);
    a.End = TRunEnd::ErrorLimit;
    a.ErrorLimit = 2;
    a.RolledBack = true;
    a.OldRows = 3;
    a.ResumeRecord = 1;
    a.BadFiles = {"/d/in_bad.txt"};
    cases.push_back({"error limit, rolled back", a, {},
                     "5 of 7 records read, 0 rows written, 3 rejected (bad file: /d/in_bad.txt), 2 not loaded, 2 not "
                     "read. Stopped by the error limit: more than 2 records rejected (Errors to allow 2). Rolled back: "
                     "the table keeps its 3 old rows. A re-run starts again from record 1."});
    // The old-row count picks the wording: the plural for 3, "1 old row" for one, and "stays
    // empty" for zero.
    a.OldRows = 1;
    cases.push_back({"rolled back to one row", a, {},
                     "5 of 7 records read, 0 rows written, 3 rejected (bad file: /d/in_bad.txt), 2 not loaded, 2 not "
                     "read. Stopped by the error limit: more than 2 records rejected (Errors to allow 2). Rolled back: "
                     "the table keeps its 1 old row. A re-run starts again from record 1."});
    a.OldRows = 0;
    cases.push_back({"rolled back to an empty table", a, {},
                     "5 of 7 records read, 0 rows written, 3 rejected (bad file: /d/in_bad.txt), 2 not loaded, 2 not "
                     "read. Stopped by the error limit: more than 2 records rejected (Errors to allow 2). Rolled back: "
                     "the table stays empty. A re-run starts again from record 1."});
  }
  {
    TRunAccount a = Counts(5001, 5001, 0, 0);
    a.SplitWrites = true;
    a.Updated = 100;
    // SplitWrites splits the written count into inserted and updated, and NotMatched is given
    // inside the not-loaded part. A dry run (WouldBe) replaces "rows written" with what would be
    // inserted and updated.
    a.NotLoaded = a.NotMatched = 4901;
    cases.push_back({"update with unmatched keys", a, {},
                     "5001 records read, 100 rows written (0 inserted, 100 updated), 0 rejected, 4901 not loaded (4901 "
                     "matched no row). Completed."});
    TAccountWording dry;
    dry.WouldBe = true;
    cases.push_back({"the same as a dry run", a, dry,
                     "5001 records read, 0 would be inserted, 100 updated, 0 rejected, 4901 not loaded (4901 matched no "
                     "row). Completed."});
  }
  {
    // With the total unknown, the count of unread records becomes "the rest not read". A failure
    // shows its error text, and resume record 9001 leads to Skip Rows 9000.
    TRunAccount a = Counts(-1, 9001, 9000, 0);
    a.End = TRunEnd::Failed;
    a.Error = "database or disk is full";
    a.ResumeRecord = 9001;
    cases.push_back({"failure, total unknown", a, {},
                     "9001 records read, 9000 rows written, 0 rejected, 1 not loaded, the rest not read. Failed: "
                     "database or disk is full. A re-run with Skip Rows 9000 continues from record 9001."});
  }
  {
    TRunAccount a = Counts(70, 70, 63, 7);
    // The letters a to g give seven bad files in one folder. They are summed up as a count and the
    // folder name, not listed one by one.
    for (char c = 'a'; c < 'h'; ++c) a.BadFiles.push_back(std::string("/in/") + c + "_bad.txt");
    cases.push_back({"bad files of a folder", a, {},
                     "70 records read, 63 rows written, 7 rejected (bad files: 7 in /in), 0 not loaded. Completed."});
  }
  {
    // Nothing was read, so the stop is put "before the first record" instead of "at record N".
    TRunAccount a;
    a.End = TRunEnd::StoppedBySignal;
    a.Signal = SIGTERM;
    cases.push_back({"stopped before the first record", a, {},
                     "0 records read, 0 rows written, 0 rejected, 0 not loaded. Stopped by SIGTERM before the first "
                     "record."});
  }
  {
    TRunAccount a = Counts(5, 5, 4, 1);
    // The child tables are listed inside the parentheses, and an entry of -1 takes the written
    // count (orders shows 4 rows). For an upsert, the inserted and updated split comes first,
    // followed by ";" and the child list.
    a.ChildRows = {{"orders", -1}, {"orders_items", 12}, {"orders_items_parts", 0}};
    cases.push_back({"child tables", a, {},
                     "5 records read, 4 rows written (orders: 4 rows, orders_items: 12 rows, orders_items_parts: 0 "
                     "rows), 1 rejected, 0 not loaded. Completed."});
    a.SplitWrites = true;
    a.Updated = 3;
    a.Inserted = 1;
    cases.push_back({"child tables of an upsert", a, {},
                     "5 records read, 4 rows written (1 inserted, 3 updated; orders: 4 rows, orders_items: 12 rows, "
                     "orders_items_parts: 0 rows), 1 rejected, 0 not loaded. Completed."});
  }
  for (const Case& c : cases) EXPECT_EQ(RunAccountText(c.account, c.wording), c.text) << c.name;
}

// Add sums the items: 3+4+0 = 7 read and 4 rejected. TakeBackWrites turns the 3 written rows into
// not loaded and marks the run as rolled back. Item c's unknown total gives "the rest not read".
// Of the two endings, Failed is kept over the error limit, and the text names its ResumeItem.
TEST(RunAccountTest, ARunAddsItsItemsAndKeepsTheWeightiestReason) {
  TRunAccount run;
  TRunAccount a = Counts(3, 3, 3, 0);
  TRunAccount b = Counts(10, 4, 0, 4);
  b.End = TRunEnd::ErrorLimit;
  b.ErrorLimit = 3;
  b.ResumeItem = "b.json";
  TRunAccount c = Counts(-1, 0, 0, 0);
  c.End = TRunEnd::Failed;
  c.Error = "gone";
  c.ResumeItem = "c.json";
  for (const TRunAccount& item : {a, b, c}) run.Add(item);
  run.TakeBackWrites();
  run.OldRows = 2000;
  EXPECT_EQ(RunAccountText(run),
            "7 records read, 0 rows written, 4 rejected, 3 not loaded, the rest not read. Failed in c.json: gone. "
            "Rolled back: the table keeps its 2000 old rows. A re-run starts again from record 1.");
}

}  // namespace
