/*
 * Moves the records of one convert item from its reader to its writer, inside the row loop the
 * base class runs. Init prepares the item and opens its reader, and takes its writer and bad file.
 * StartConvert begins the writer's work, which spans the items of a run, and may put a reading
 * thread in front of the reader. ConvertOneRecord passes each record's values to the writer, and
 * rejected records go to the bad file. EndConvert or Failed ends the work, and SettleCounts turns
 * the counters, kept in all and as of the last commit, into the item's account and resume point.
 */
#include "engine/GridDataConverter.h"

#include <algorithm>

#include "engine/BadFileCreator.h"
#include "engine/ChildRows.h"
#include "engine/ConvertItem.h"
#include "engine/ConvertPipeline.h"
#include "engine/ConvertRowsSelectOptions.h"
#include "engine/DataReader.h"
#include "engine/DataWriter.h"
#include "engine/RowBatch.h"
#include "engine/ValuePreparer.h"
#include "infra/Log.h"
#include "infra/Settings.h"
#include "infra/StrUtil.h"

namespace {

// Only this many errors of an item reach the logger; the status still gets every one, and
// StartConvert resets the tally.
constexpr int kLoggedErrorsPerItem = 5;
// Unmatched writes 1 to 20 each get their own message, the 21st gets a closing note and later ones
// none; write errors are logged in detail while the error count is below 20.
constexpr int kDetailedWriteErrors = 20;

TLogger* Log() { return TLog::GetLogger(); }

}  // namespace

TGridDataConverter::TGridDataConverter() = default;

// Shuts down any reading thread and points the reader back at the item's own before the members
// go.
TGridDataConverter::~TGridDataConverter() { DropPipeline(); }

bool TGridDataConverter::FirstItem() const { return FItem->IsFirstItem(); }

bool TGridDataConverter::LastItem() const { return FItem->IsLastItem(); }

// Order matters: the item is prepared before its reader and writer are taken, and the reader is
// opened before DoAfterDataReaderOpen and before its column count is read.
void TGridDataConverter::Init() {
  // An item that skips its loop must not show the counts of the one before.
  FStatus.ConvertedCount = FStatus.ErrorCount = FStatus.NotLoadedCount = 0;
  FStatus.Account = TRunAccount();
  FStatus.Account.SourceRecords = 0;
  FStatus.Account.FirstRecord = FirstRecord();
  // Cleared first so that, if Prepare throws, Finalize and the error reports, which test these for
  // null, see none of the previous item's.
  FReader = nullptr;
  FWriter = nullptr;
  FBadFile = nullptr;
  Log()->Debug("TGridDataConverter.Init ConvertItem.Prepare");
  FItem->Prepare();
  Log()->Debug("TGridDataConverter.Init DataReader");
  FReader = FItem->DataReader();
  Log()->Debug("TGridDataConverter.Init DataWriter");
  FWriter = FItem->DataWriter();
  Log()->Debug("TGridDataConverter.Init BadFileCreator");
  FBadFile = &FItem->BadFileCreator();
  // Read by the base class's StopTest; zero or less sets no limit.
  FErrorsToAllow = FItem->ErrorsToAllow();
  FStatus.SourceDescription = FReader->GetDescription();
  FStatus.DestDescription = FWriter->GetDescription();
  FDebugOnRecordLevel = true;
  // Starting point of the 50 ms pacing in UpdateProgress.
  FLastTurnMs = MonotonicMs();
  Log()->Debug("TGridDataConverter.SetupNeedDebugOnRecordLevel: -1");
  Log()->Debug("TGridDataConverter.Init DataReader.Open");
  // A long open can report progress and be stopped through the same sink and flag as the loop.
  FReader->SetWorkControl(TWorkControl{FSink, FStop});
  FReader->Open();
  Log()->Debug("TGridDataConverter.Init ConvertItem.DoAfterDataReaderOpen");
  FItem->DoAfterDataReaderOpen();
  Log()->Debug("TGridDataConverter.Init BadFileCreator.StartCreate");
  FBadFile->ResetRows();
  FColumnCount = FReader->ColumnCount();
}

// Only a reported count of exactly 0 skips; an unknown count (-1) never does.
bool TGridDataConverter::SkipConvert() { return FReader->RowCount() == 0 && TSettings::NotCreateEmptyExportFile(); }

void TGridDataConverter::CalcTotalRows() {
  FStatus.TotalRows = FReader->RowCount();
  Log()->Debug("CalcTotalRows: " + std::to_string(FStatus.TotalRows));
}

void TGridDataConverter::StartConvert() {
  // The stop flag is not cleared here: a Stop while the reader opened holds.
  FLoggedErrors = 0;
  FNextFailed = false;
  FDestinationFailed = false;
  FWorkDiscarded = false;
  FWrites = FUnmatched = FUnmatchedCommitted = 0;
  FUpdated = FUpdatedCommitted = 0;
  FRecordsSeen = FRecordErrors = 0;
  FSourceEnded = FLimitReached = false;
  // A re-run starts at the item's first record until a commit or the settle moves this on.
  FResumeRecNo = 1;
  CalcTotalRows();
  FStatus.Start();
  FStarted = true;
  try {
    // Work starts with the first item that gets this far.
    if (FirstItem() || !FWorkWriter) {
      Log()->Debug("TGridDataConverter.StartConvert DataWriter.BeforeWork");
      // Cleared before BeforeWork so that, if BeforeWork throws, WorkPending reports nothing to
      // finish.
      FWorkWriter = nullptr;
      FRunWrites = 0;
      FKeptRows = -1;
      FWriter->BeforeWork();
      FWorkWriter = FWriter;
    }
    // Run writes before this item; subtracted from the writer's committed count to get this item's
    // committed writes.
    FRunWritesBase = FRunWrites;
    // Baseline so that AfterWrite notes a commit only when the count changes.
    FCommitted = FWriter->CommittedCount();
    Log()->Debug("TGridDataConverter.StartConvert DataReader.GotoIndex");
    // Positions the reader only when the total is known and positive.
    if (!RowCountUnknown() && FStatus.TotalRows > 0) FReader->GotoIndex(1);
    StartPipeline();
    Log()->Debug("TGridDataConverter.StartConvert Done");
  } catch (const std::exception& e) {
    // Noted before the rethrow so that the caller, through DestinationFailed, writes no further
    // item.
    if (dynamic_cast<const EDestinationFailure*>(&e)) FDestinationFailed = true;
    ReportStartEndError(e.what());
    throw;
  }
}

bool TGridDataConverter::HasNext() { return FReader->HasNext(); }

void TGridDataConverter::Next() {
  // Reset per record; a failure is reported but not thrown, so the loop goes on and
  // ConvertOneRecord rejects the record reached.
  FNextFailed = false;
  try {
    FReader->Next();
  } catch (const std::exception& e) {
    // The record reached is not to be trusted: it is rejected, not written.
    FNextFailed = true;
    ReportReadError(e.what());
  }
}

int64_t TGridDataConverter::RecNo() { return FReader->RecNo(); }

void TGridDataConverter::RejectBrokenRecord() {
  // Counted both in the record errors, which lower the converted count, and in the status errors,
  // which the error limit tests.
  ++FRecordErrors;
  ++FStatus.ErrorCount;
  std::string text = FReader->BrokenRecordText();
  // One record, one line of the bad file.
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  FBadFile->AddBadText(Trim(text));
  ReportError("Read Data Error, at: " + FReader->GetPositionText(), FReader->BrokenRecordError());
}

// Called only after a successful Write; FWrites counts the item's writes, FRunWrites those of the
// whole run.
void TGridDataConverter::AfterWrite() {
  ++FWrites;
  ++FRunWrites;
  if (FWriter->LastWriteChangedNothing()) {
    ++FUnmatched;
    if (FUnmatched <= kDetailedWriteErrors)
      FStatus.Message = "Record at" + FReader->GetPositionText() + " matched no row: not loaded.";
    else if (FUnmatched == kDetailedWriteErrors + 1)
      FStatus.Message = "More records matched no row; their count follows at the end.";
    if (FUnmatched <= kDetailedWriteErrors + 1) FStatus.NotifyMessage();
  } else if (FWriter->LastWriteUpdated()) {
    ++FUpdated;
  }
  // On a commit the unmatched and updated counts are snapshotted and the resume point set after
  // the records seen: a commit seen at record 500 makes 501 the resume point.
  const int64_t committed = FWriter->CommittedCount();
  if (committed != FCommitted) {
    FCommitted = committed;
    FUnmatchedCommitted = FUnmatched;
    FUpdatedCommitted = FUpdated;
    FResumeRecNo = FRecordsSeen + 1;
    NoteCommit();
  }
}

// With a partial row select skipping 100 rows this is 101; otherwise, or with no item, 1.
int64_t TGridDataConverter::FirstRecord() const {
  const TConvertRowsSelectOptions* rows = FItem ? FItem->RowsSelect : nullptr;
  return rows && rows->IsPart() ? static_cast<int64_t>(rows->SkipRows) + 1 : 1;
}

void TGridDataConverter::NoteCommit() {
  // Writes of this item the writer has made final, clamped to 0..FWrites: with 1000 run writes
  // before the item, 1300 committed and 400 item writes, 300.
  const int64_t itemCommitted = std::clamp<int64_t>(FCommitted - FRunWritesBase, 0, FWrites);
  // Resume point counted in the source: Skip Rows 100 (first record 101) and FResumeRecNo 301 give
  // 401, so the note says Skip Rows 400.
  const int64_t resume = FirstRecord() - 1 + FResumeRecNo;
  FStatus.CommitNote = "Committed: " + std::to_string(itemCommitted - FUnmatchedCommitted) +
                       " rows written; a re-run with Skip Rows " + std::to_string(resume - 1) +
                       " continues from record " + std::to_string(resume) + ".";
  FStatus.NotifyCommit();
}

void TGridDataConverter::ConvertOneRecord() {
  // A record the reader marks broken goes to the bad file as text, before any value is taken.
  if (FReader->RecordBroken()) {
    RejectBrokenRecord();
    return;
  }
  // A failed Next was already reported and counted in the status; here the record is counted as an
  // error and rejected.
  if (FNextFailed) {
    ++FRecordErrors;
    FBadFile->AddBadRecord();
    return;
  }
  FWriter->NewRecord();
  // Per-column values the reading thread converted ahead; null without a pipeline.
  const TBatchPrepared* preparedRow = FPipeline ? FPipeline->CurrentPrepared() : nullptr;
  TPreparedValue prepared;
  for (int i = 0; i < FColumnCount; ++i) {
    std::string_view value;
    try {
      // A column that cannot be read loses the whole record; the remaining columns are not tried.
      value = FReader->FilteredValue(i);
    } catch (const std::exception& e) {
      Log()->Debug("TGridDataConverter.ConvertOneRecord DataReader.FilteredValue(" + std::to_string(i) + ")");
      ++FRecordErrors;
      ReportReadError(e.what());
      // The record is lost to the writer: keep what can be read of it.
      FBadFile->AddBadRecord();
      return;
    }
    try {
      // A value the pipeline converted ahead is only bound; otherwise the writer converts it now.
      if (preparedRow && preparedRow[i].Ready) {
        FPipeline->Unpack(preparedRow[i], prepared);
        FWriter->SetPreparedValue(i, value, prepared);
      } else {
        FWriter->SetValue(i, value);
      }
    } catch (const std::exception& e) {
      Log()->Debug("TGridDataConverter.ConvertOneRecord DataWriter.SetValue(" + std::to_string(i) + ")");
      ++FRecordErrors;
      // ReportSetValueError adds the record to the bad file itself.
      ReportSetValueError(i, value, e.what());
      return;
    }
  }
  // Child rows travel with the record's values.
  if (TChildRowSink* sink = FItem->ChildSink())
    sink->SetChildRecord(FPipeline ? FPipeline->CurrentChildRows() : FItem->ChildSource()->CurrentChildRows());
  try {
    FWriter->Write();
  } catch (const EDestinationFailure&) {
    FDestinationFailed = true;
    throw;
  } catch (const std::exception& e) {
    if (FStatus.ErrorCount < kDetailedWriteErrors)
      Log()->Debug("TGridDataConverter.ConvertOneRecord DataWriter.Write " + FReader->GetPositionText() + ": " +
                   e.what());
    else if (FStatus.ErrorCount == kDetailedWriteErrors)
      Log()->Debug("TGridDataConverter.ConvertOneRecord DataWriter.Write Error Count>20");
    ReportWriteError(e.what());
    return;
  }
  AfterWrite();
}

void TGridDataConverter::StartPipeline() {
  const bool worthwhile = TConvertPipeline::Worthwhile();
  // A batch holds a record's values until its Write: they bind uncopied.
  FWriter->SetValuesStable(worthwhile);
  if (!worthwhile) return;
  FPipeline = std::make_unique<TConvertPipeline>(FReader, RowCountUnknown() ? -1 : FStatus.TotalRows, FStop,
                                                 FItem->ChildSource());
  FSourceReader = FReader;
  // The writer's conversions run on the reading side too: the writing
  // thread, which sets the pace, then only binds.
  FPipeline->SetPreparer(FWriter->ValuePreparer());
  FPipeline->Start();
  // From here the loop and the error reports read through the pipeline, and FSourceReader keeps
  // the item's own reader for DropPipeline.
  FReader = FPipeline.get();
  FBadFile->ReadFrom(FReader);
}

void TGridDataConverter::StopPipeline() {
  if (FPipeline) FPipeline->Shutdown();
}

void TGridDataConverter::DropPipeline() {
  // The thread is shut down and the bad file pointed back at the item's reader before the pipeline
  // object is freed.
  if (!FPipeline) return;
  FPipeline->Shutdown();
  FReader = FSourceReader;
  if (FBadFile) FBadFile->ReadFrom(FReader);
  FPipeline.reset();
  FSourceReader = nullptr;
}

void TGridDataConverter::AfterLoop() {
  // The reader is not wanted any more: it stops before the writer's last
  // work.
  StopPipeline();
  // Only batch-mode writers have rows left to flush; other writers return before the final
  // progress call.
  if (!FWriter->IsBatchMode()) return;
  try {
    FWriter->FlushBatch();
  } catch (const std::exception& e) {
    // Rows a failed flush lost are counted and sent to the bad file through the batch path of
    // ReportWriteError.
    ReportWriteError(e.what());
  }
  UpdateProgress(true);
}

void TGridDataConverter::UpdateProgress(bool final) {
  // Records taken minus those that failed, never below 0.
  FStatus.ConvertedCount = std::max<int64_t>(0, FRecordsSeen - FRecordErrors);
  FStatus.NotifyProgress();
  // An idle turn of the event loop costs about as much as a small record:
  // the sink (the window's takes its event-loop turn there) gets one at most
  // every 50 ms.
  // The clock is read every 8th record only.
  if (!final && (FRecordsSeen & 7) != 0) return;
  const int64_t now = MonotonicMs();
  if (!final && now - FLastTurnMs < TWorkControl::kReportIntervalMs) return;
  FLastTurnMs = now;
  // Total is -1 when unknown.
  if (FSink) FSink->Progress(FRecordsSeen, FStatus.TotalRows);
}

void TGridDataConverter::StopWork() {
  // The reading side may be preparing values with the writer's help.
  StopPipeline();
  TDataWriter* writer = FWorkWriter;
  // Cleared before StopWork so that a throwing StopWork leaves no work pending and is not
  // repeated.
  FWorkWriter = nullptr;
  if (!writer) return;
  Log()->Debug("TGridDataConverter.StopWork DataWriter.StopWork");
  // True means the writer discarded the run's records; the rows the table kept are then recorded.
  if (writer->StopWork()) {
    FWorkDiscarded = true;
    FKeptRows = writer->KeptRowCount();
  }
}

void TGridDataConverter::EndConvert() {
  StopPipeline();
  // Reaching the error limit ends the work as a stop does.
  const bool stopped = IsStopped() || FLimitReached;
  try {
    // A stop, the limit or an earlier failed item ends the work early; the last item finishes it;
    // any other item commits its own records and leaves the work open.
    if (stopped || FRunFailed) {
      StopWork();
    } else if (LastItem()) {
      Log()->Debug("TGridDataConverter.EndConvert DataWriter.AfterWork");
      FWriter->AfterWork();
      FWorkWriter = nullptr;
    } else {
      // Each item's records are made final before the next item starts.
      FWriter->CommitItem();
    }
    Log()->Debug("TGridDataConverter.EndConvert Done");
  } catch (const std::exception& e) {
    if (dynamic_cast<const EDestinationFailure*>(&e)) FDestinationFailed = true;
    ReportStartEndError(e.what());
    // The writer could not finish (e.g. the last commit): the item failed.
    throw;
  }
  if (FBadFile->HasRows()) ReportStartEndError("Please see the Bad File: " + FBadFile->FileName() + ".");
  SettleCounts(false);
  // A stopped item keeps its total as it was.
  if (!IsStopped()) FStatus.SettleTotal();
  FStatus.Finish();
}

void TGridDataConverter::Failed() {
  StopPipeline();
  // When the item failed before StartConvert got as far as Start, no work was begun for it and no
  // counts apply.
  if (!FStarted) {
    SettleUnstarted();
    return;
  }
  FStarted = false;
  // What was written stays unless the writer keeps the whole load in one
  // transaction (a Replace), which then keeps the old rows.
  try {
    // A failing StopWork is only logged, so SettleCounts still runs.
    StopWork();
  } catch (const std::exception& e) {
    Log()->Error(std::string("TGridDataConverter.Failed DataWriter.StopWork: ") + e.what());
  }
  SettleCounts(true);
}

void TGridDataConverter::SettleUnstarted() {
  TRunAccount& a = FStatus.Account;
  a = TRunAccount();
  a.FirstRecord = FirstRecord();
  a.SplitWrites = FWriter && FWriter->UpdatesRows();
  if (FCancelled) {
    // A nonzero signal marks a stop by signal, zero one by the user.
    a.Signal = FStop->Signal();
    a.End = a.Signal ? TRunEnd::StoppedBySignal : TRunEnd::StoppedByUser;
  } else {
    a.End = TRunEnd::Failed;
    a.Error = FailureCause(FFailureText);
  }
  a.RolledBack = FWorkDiscarded;
  a.OldRows = FKeptRows;
  FStatus.ConvertedCount = 0;
}

void TGridDataConverter::SettleCounts(bool failed) {
  FStarted = false;
  // A cancel is settled as a stop, not as a failure.
  const bool cancelled = failed && FCancelled;
  if (cancelled) failed = false;
  // -1 when there is no writer, which skips the committed-count correction.
  const int64_t committed = FWriter ? FWriter->CommittedCount() : -1;
  int64_t updated = FUpdated, unmatched = FUnmatched;
  int64_t writes = FWrites;
  const bool early = failed || cancelled || IsStopped() || FLimitReached;
  // After an early end only committed writes count: with 400 item writes and 300 of them
  // committed, writes becomes 300, and the updated and unmatched counts fall back to those at the
  // last commit.
  if (early && committed >= 0) {
    const int64_t itemCommitted = std::clamp<int64_t>(committed - FRunWritesBase, 0, FWrites);
    if (itemCommitted != FWrites) {
      updated = FUpdatedCommitted;
      unmatched = FUnmatchedCommitted;
    }
    writes = itemCommitted;
    // All writes stayed: only the record in hand when the item failed is open.
    if (failed && itemCommitted == FWrites) FResumeRecNo = std::max<int64_t>({FResumeRecNo, FRecordsSeen, 1});
  }
  // Otherwise the item ended cleanly or by a stop, and a re-run continues after the last record
  // taken.
  if (!failed) FResumeRecNo = FRecordsSeen + 1;
  // Writes that neither matched nothing nor updated a row inserted one; a discarded run leaves
  // none.
  int64_t inserted = std::max<int64_t>(0, writes - unmatched - updated);
  if (FWorkDiscarded) inserted = updated = 0;

  TRunAccount& a = FStatus.Account;
  a = TRunAccount();
  a.Read = FRecordsSeen;
  a.FirstRecord = FirstRecord();
  // The source's size is known when it ran out or the loop ran to the end; otherwise the total is
  // used when it is not below the records seen, else -1.
  a.SourceRecords = FSourceEnded || !early ? FRecordsSeen
                    : FStatus.TotalRows >= FRecordsSeen ? FStatus.TotalRows
                                                        : -1;
  a.Inserted = inserted;
  a.Updated = updated;
  a.SplitWrites = FWriter && FWriter->UpdatesRows();
  a.Rejected = FBadFile ? FBadFile->RowCount() : 0;
  if (FBadFile && FBadFile->HasRows()) a.BadFiles.push_back(FBadFile->FileName());
  // Read records neither written nor rejected, never below 0; unmatched writes are capped by this
  // count.
  a.NotLoaded = std::max<int64_t>(0, a.Read - a.Written() - a.Rejected);
  a.NotMatched = FWorkDiscarded ? 0 : std::min(unmatched, a.NotLoaded);
  // Failure wins over the error limit, which wins over a stop; a stop that came after the source
  // ended is not recorded as one.
  if (failed) {
    a.End = TRunEnd::Failed;
    a.Error = FailureCause(FFailureText);
  } else if (FLimitReached) {
    a.End = TRunEnd::ErrorLimit;
    a.ErrorLimit = FErrorsToAllow;
  } else if ((IsStopped() || cancelled) && !FSourceEnded) {
    a.Signal = FStop->Signal();
    a.End = a.Signal ? TRunEnd::StoppedBySignal : TRunEnd::StoppedByUser;
  }
  a.RolledBack = FWorkDiscarded;
  a.OldRows = FKeptRows;
  if (const TChildRowSink* sink = FItem->ChildSink()) a.ChildRows = sink->ChildRowCounts();
  // A discarded run resumes at the item's first record; any other early end resumes at FirstRecord
  // - 1 + FResumeRecNo.
  if (a.RolledBack)
    a.ResumeRecord = a.FirstRecord;
  else if (a.EndedEarly())
    a.ResumeRecord = a.FirstRecord - 1 + FResumeRecNo;

  FStatus.ConvertedCount = a.Written();
  const int64_t notRead = a.NotRead();
  // Records never read are added to those read but not loaded.
  FStatus.NotLoadedCount = a.NotLoaded + (notRead > 0 ? notRead : 0);
  if (FWriter) {
    const std::string summary = FWriter->GetWriteSummary();
    if (!summary.empty()) {
      FStatus.Message = summary;
      Log()->Info(summary);
      FStatus.NotifyMessage();
    }
  }
}

void TGridDataConverter::FinishWork(bool wentWell) {
  // A run that went badly ends its work through StopWork.
  if (!wentWell) {
    StopWork();
    return;
  }
  TDataWriter* writer = FWorkWriter;
  if (!writer) return;
  Log()->Debug("TGridDataConverter.FinishWork DataWriter.AfterWork");
  try {
    writer->AfterWork();
  } catch (const std::exception&) {
    // If AfterWork throws, the work is still ended early before the error goes on.
    StopWork();
    throw;
  }
  FWorkWriter = nullptr;
}

void TGridDataConverter::Finalize() {
  // Back to the item's own reader before it is closed.
  DropPipeline();
  if (FBadFile) FBadFile->EndCreate();
  if (FReader) FReader->Close();
}

void TGridDataConverter::ReportError(const std::string& text, const std::string& message) {
  FStatus.ErrorText = text + "\r\n" + message;
  FStatus.NotifyError();
  // The status gets every error; the logger only the first five per item.
  if (FLoggedErrors < kLoggedErrorsPerItem) {
    ++FLoggedErrors;
    Log()->Error(message);
  }
}

void TGridDataConverter::ReportStartEndError(const std::string& message) {
  std::string recNo;
  try {
    // RecNo may throw during a failing start or end; the text then says 0, as it does with no
    // reader.
    recNo = std::to_string(FReader ? FReader->RecNo() : 0);
  } catch (const std::exception&) {
    recNo = "0";
  }
  FStatus.ErrorText = "On record index " + recNo + ", " + message;
  FStatus.NotifyError();
  Log()->Error(message);
}

// Counts toward the error limit only; the callers add the record to FRecordErrors themselves.
void TGridDataConverter::ReportReadError(const std::string& message) {
  ++FStatus.ErrorCount;
  ReportError("Read Data Error, at: " + FReader->GetPositionText(), message);
}

void TGridDataConverter::ReportSetValueError(int col, std::string_view value, const std::string& message) {
  ++FStatus.ErrorCount;
  std::string text = "Set Value Error, at " + FReader->GetPositionText() + ", Col: " + std::to_string(col) + " [" +
                     FReader->GetColumnName(col) + "]" + ", Value: " + std::string(value);
  FBadFile->AddBadRecord();
  ReportError(text, message);
}

void TGridDataConverter::ReportWriteError(const std::string& message) {
  // A batch writer reports how many rows of the batch failed, and all of them are counted and sent
  // to the bad file.
  if (FWriter->IsBatchMode()) {
    int failed = FWriter->GetFailedCount();
    FStatus.ErrorCount += failed;
    FRecordErrors += failed;
    FBadFile->AddBadLines(FWriter->GetFailedRows());
    ReportError(FWriter->GetBatchErrorMessage(), message);
    return;
  }
  ++FStatus.ErrorCount;
  ++FRecordErrors;
  // One line per column with its trimmed value and its length in UTF-8 characters; a column that
  // cannot be read shows empty.
  std::string text = "Write Data Error, at: " + FReader->GetPositionText() + "\r\n";
  for (int i = 0; i < FColumnCount; ++i) {
    std::string_view value;
    try {
      value = Trim(FReader->FilteredValue(i));
    } catch (const std::exception&) {
      value = {};
    }
    text += "Col: " + std::to_string(i) + "  Value: " + std::string(value) +
            "  Length: " + std::to_string(Utf8Length(value)) + "\r\n";
  }
  FBadFile->AddBadRecord();
  ReportError(text, message);
}
