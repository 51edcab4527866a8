/*
 * Merges per-item accounts and turns them into one report. RunCountsText gives the counts,
 * RunEndText gives why the run ended and where a re-run resumes, and RunAccountText joins the two.
 * In Add, counts are summed, each bad file is kept once, and the heaviest ending reason keeps its
 * resume point. TakeBackWrites moves the written rows into NotLoaded.
 */
#include "engine/RunAccount.h"

#include <algorithm>
#include <csignal>

#include "infra/FileUtil.h"
#include "infra/StrUtil.h"

namespace {

std::string N(int64_t n) { return std::to_string(n); }

// A later reason replaces an earlier one only when it weighs more: what
// stopped the whole run first, then a failure, then an error limit.
int Weight(TRunEnd end) {
  switch (end) {
    case TRunEnd::StoppedByUser:
    case TRunEnd::StoppedBySignal:
      return 3;
    case TRunEnd::Failed:
      return 2;
    case TRunEnd::ErrorLimit:
      return 1;
    case TRunEnd::Completed:
      break;
  }
  // Completed weighs 0, so any early ending replaces it.
  return 0;
}

// One file is named in full, several files in one folder are counted (" (bad files: 3 in out)"),
// and otherwise every path is listed.
std::string BadFilesText(const std::vector<std::string>& files) {
  if (files.empty()) return {};
  if (files.size() == 1) return " (bad file: " + files.front() + ")";
  const std::string folder = ExtractFileDir(files.front());
  const bool oneFolder =
      std::all_of(files.begin(), files.end(), [&](const std::string& f) { return ExtractFileDir(f) == folder; });
  if (oneFolder) return " (bad files: " + std::to_string(files.size()) + " in " + folder + ")";
  std::string text;
  for (const std::string& f : files) text += (text.empty() ? " (bad files: " : ", ") + f;
  return text + ")";
}

// "Skip Rows 12" as the window names a setting, "skip_rows=12" as the
// command line does.
std::string Setting(const std::string& name, int64_t value) {
  // A name ending in '=' takes no space, so "skip_rows=" and 12 give "skip_rows=12"; an empty name
  // gives the bare number.
  if (name.empty()) return N(value);
  return name + (name.back() == '=' ? "" : " ") + N(value);
}

std::string Sentence(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '.')) text.pop_back();
  return text + ".";
}

}  // namespace

int64_t TRunAccount::NotRead() const {
  // A completed run with every file read has nothing unread. Otherwise an unknown size gives -1,
  // and 2000000 - 431000 gives 1569000 (never below 0).
  if (!EndedEarly() && FilesNotRead == 0) return 0;
  if (SourceRecords < 0) return -1;
  return std::max<int64_t>(0, SourceRecords - Read);
}

void TRunAccount::Add(const TRunAccount& item) {
  SourceRecords = SourceRecords < 0 || item.SourceRecords < 0 ? -1 : SourceRecords + item.SourceRecords;
  Read += item.Read;
  Inserted += item.Inserted;
  Updated += item.Updated;
  SplitWrites = SplitWrites || item.SplitWrites;
  Rejected += item.Rejected;
  NotLoaded += item.NotLoaded;
  NotMatched += item.NotMatched;
  FilesNotRead += item.FilesNotRead;
  for (const std::string& f : item.BadFiles)
    if (std::find(BadFiles.begin(), BadFiles.end(), f) == BadFiles.end()) BadFiles.push_back(f);
  // The writer counts child rows over the whole run: the latest item's
  // counts hold the earlier ones.
  if (!item.ChildRows.empty()) ChildRows = item.ChildRows;
  // Only a strictly heavier reason replaces the current one: a user stop followed by a signal
  // keeps the user stop and its resume point.
  if (Weight(item.End) > Weight(End)) {
    End = item.End;
    ErrorLimit = item.ErrorLimit;
    Signal = item.Signal;
    Error = item.Error;
    ResumeRecord = item.ResumeRecord;
    ResumeItem = item.ResumeItem;
    FirstRecord = item.FirstRecord;
  }
  // Any rolled-back item marks the run as rolled back, and the latest such item's OldRows is kept.
  if (item.RolledBack) {
    RolledBack = true;
    OldRows = item.OldRows;
  }
}

void TRunAccount::TakeBackWrites() {
  // Written() reads Inserted and Updated, so it is added to NotLoaded before those counts are
  // zeroed.
  NotLoaded += Written();
  Inserted = Updated = 0;
  NotMatched = 0;
  RolledBack = true;
}

std::string FailureCause(const std::string& message) {
  std::string_view text = Trim(message);
  // Only the text after the last line break is kept: "INSERT ...\nduplicate key" gives "duplicate
  // key".
  const size_t cut = text.find_last_of("\r\n");
  if (cut != std::string_view::npos) text = Trim(text.substr(cut + 1));
  return std::string(text);
}

std::string SignalName(int signal) {
  if (signal == SIGINT) return "SIGINT";
  if (signal == SIGTERM) return "SIGTERM";
  return "signal " + std::to_string(signal);
}

std::string RunCountsText(const TRunAccount& a, const TAccountWording& wording) {
  std::string text = N(a.Read);
  // The total is shown only when it is known and differs from Read, as in "431000 of 2000000".
  if (a.SourceRecords >= 0 && a.SourceRecords != a.Read) text += " of " + N(a.SourceRecords);
  if (wording.WouldBe) {
    text += " records read, " + N(a.Inserted) + " would be inserted, " + N(a.Updated) + " updated";
  } else {
    text += " records read, " + N(a.Written()) + " rows written";
    std::string inner;
    if (a.SplitWrites) inner = N(a.Inserted) + " inserted, " + N(a.Updated) + " updated";
    if (!a.ChildRows.empty()) {
      // "orders: 5 rows, orders_items: 12 rows"
      if (!inner.empty()) inner += "; ";
      for (std::size_t i = 0; i < a.ChildRows.size(); ++i) {
        const TTableRowCount& c = a.ChildRows[i];
        // A negative child count is shown as the main table's Written().
        inner += (i ? ", " : "") + c.Table + ": " + N(c.Rows < 0 ? a.Written() : c.Rows) + " rows";
      }
    } else if (!wording.Table.empty()) {
      text += " to " + wording.Table;
    }
    if (!inner.empty()) text += " (" + inner + ")";
  }
  text += ", " + N(a.Rejected) + " rejected" + BadFilesText(a.BadFiles);
  text += ", " + N(a.NotLoaded) + " not loaded";
  if (a.NotMatched > 0) text += " (" + N(a.NotMatched) + " matched no row)";
  const int64_t notRead = a.NotRead();
  // When the remainder is unknown, "the rest not read" appears only if records were read and no
  // file was skipped.
  if (notRead > 0)
    text += ", " + N(notRead) + " not read";
  else if (notRead < 0 && a.FilesNotRead == 0 && a.Read > 0)
    text += ", the rest not read";
  if (a.FilesNotRead > 0) text += ", " + N(a.FilesNotRead) + (a.FilesNotRead == 1 ? " file" : " files") + " not read";
  return text;
}

std::string RunEndText(const TRunAccount& a, const TAccountWording& wording) {
  const std::string in = a.ResumeItem.empty() ? std::string() : " in " + a.ResumeItem;
  std::string at = in;
  // A run that read nothing and has no resume point past FirstRecord ends "before the first
  // record"; otherwise a positive ResumeRecord is named.
  if (a.Read == 0 && a.ResumeRecord <= a.FirstRecord)
    at = " before the first record" + in;
  else if (a.ResumeRecord > 0)
    at = " at record " + N(a.ResumeRecord) + in;
  std::string text;
  switch (a.End) {
    case TRunEnd::Completed:
      text = "Completed.";
      break;
    case TRunEnd::ErrorLimit:
      text = "Stopped by the error limit: more than " + N(a.ErrorLimit) + " records rejected" + in + " (" +
             Setting(wording.LimitName, a.ErrorLimit) + ").";
      break;
    case TRunEnd::StoppedByUser:
      text = "Stopped by the user" + at + ".";
      break;
    case TRunEnd::StoppedBySignal:
      text = "Stopped by " + SignalName(a.Signal) + at + ".";
      break;
    case TRunEnd::Failed:
      text = Sentence("Failed" + in + ": " + (a.Error.empty() ? std::string("unknown error") : a.Error));
      break;
  }
  // After a rollback a re-run restarts at FirstRecord. Otherwise the skip setting is ResumeRecord
  // - 1: record 431001 gives Skip Rows 431000.
  if (a.RolledBack) {
    if (a.OldRows == 0)
      text += " Rolled back: the table stays empty.";
    else
      text += " Rolled back: the table keeps its " +
              (a.OldRows == 1 ? std::string("1 old row.") : a.OldRows > 1 ? N(a.OldRows) + " old rows." : "old rows.");
    text += " A re-run starts again from record " + N(a.FirstRecord) + ".";
  } else if (a.EndedEarly() && a.ResumeRecord > a.FirstRecord) {
    text += " A re-run";
    if (!a.ResumeItem.empty()) text += " of " + a.ResumeItem;
    text += " with " + Setting(wording.SkipName, a.ResumeRecord - 1) + " continues from record " + N(a.ResumeRecord) +
            ".";
  }
  return text;
}

std::string RunAccountText(const TRunAccount& account, const TAccountWording& wording) {
  return RunCountsText(account, wording) + ". " + RunEndText(account, wording);
}
