/*
 * Runs a convert session item by item through one grid data converter, and reports to an outputer,
 * an optional batch outputer and the log. The per-item results become a run outcome and an exit
 * status. Execute resets the run state, attaches a convert outputer to the converter's status, and
 * calls ConvertItems. ConvertItems configures each item through the session, runs the converter,
 * adds the item's account, and sorts the item into succeeded or failed (partly). It then finishes
 * pending work, handles a rolled-back load or a stop, and prints the totals. Stop state lives both
 * in FStopped and in the converter's cancel request, and NoteStop reports it only once.
 */
#include "engine/ConvertSessionExecutor.h"

#include <cstdio>

#include "engine/BatchOutputer.h"
#include "engine/ConvertItem.h"
#include "engine/ConvertOutputer.h"
#include "engine/ConvertSession.h"
#include "infra/AppFolders.h"
#include "infra/Exception.h"
#include "infra/ExceptionStat.h"
#include "infra/FileUtil.h"
#include "infra/Log.h"
#include "infra/StrUtil.h"

namespace {

TLogger* ExecutorLog() { return TLog::GetLogger(); }

}  // namespace

TConvertSessionExecutor::TConvertSessionExecutor() : FConverter(std::make_unique<TGridDataConverter>()) {}

TConvertSessionExecutor::~TConvertSessionExecutor() = default;

// A session that is not a convert session leaves FConvertSession null, and Execute then fails with
// an error line.
void TConvertSessionExecutor::SetSession(TTaskSession* session) {
  TSessionExecutor::SetSession(session);
  FConvertSession = dynamic_cast<TConvertSession*>(session);
  if (FConvertSession) FConverter->SetConvertItem(FConvertSession->Item());
}

void TConvertSessionExecutor::SetWorkControl(const TWorkControl& work) {
  FConverter->SetProgressSink(work.Sink);
  FConverter->SetCancelRequest(work.Cancel);
}

int TConvertSessionExecutor::ExitStatus() const { return ExitStatusOf(FOutcome); }

// Creating the file and dumping it are separate tries. If the file cannot be created, nothing is
// saved; a failing dump only loses the debug copy.
void TConvertSessionExecutor::SaveTemplateCopy() {
  std::string path;
  try {
    path = JoinPath(GetAppDataFolder(), "recent." + FConvertSession->DefaultExt);
    WriteStringToFile(path, "");
  } catch (const std::exception& e) {
    ExecutorLog()->Debug("Cannot create template session file \"" + path + "\": " + e.what());
    return;
  }
  try {
    FConvertSession->SaveOptions(path);
    ExecutorLog()->Debug(ReadFileToString(path));
  } catch (const std::exception& e) {
    ExecutorLog()->Debug(std::string("Cannot dump session file: ") + e.what());
  }
}

bool TConvertSessionExecutor::Execute() {
  bool result = true;
  FFailed.clear();
  FSucceeded.clear();
  FHardFailed = 0;
  FAnyPartly = false;
  FWasStopped = false;
  FAccount = TRunAccount();
  FAccount.SourceRecords = 0;  // the items add theirs
  try {
    if (!FConvertSession) throw EError("TConvertSessionExecutor.Execute: no convert session");
    if (!FUnattended) SaveTemplateCopy();
    FItemCount = FConvertSession->ItemCount();
    if (FBatchOutputer) {
      FBatchOutputer->Reset();
      FBatchOutputer->SetItemCount(FItemCount);
    }
    // Only an outputer of the convert kind listens to the converter's status; any other outputer
    // just gets lines and the final account.
    FConvertOutputer = dynamic_cast<TConvertOutputer*>(FOutputer);
    if (FConvertOutputer) {
      FConvertOutputer->SetStatus(&FConverter->Status());
      FConvertOutputer->Attach();
    }
    ConvertItems();
  } catch (const std::exception& e) {
    if (FOutputer) FOutputer->WriteErrorLine(e.what());
    ExecutorLog()->Error(std::string("In TConvertSessionExecutor.Execute, ") + e.what());
    result = false;
  }
  // The order sets precedence: a thrown error or any hard-failed item wins over a stop, and a stop
  // wins over a partly converted item. For example, one failed item plus a Stop gives Failed.
  if (!result || FHardFailed > 0)
    FOutcome = TRunOutcome::Failed;
  else if (FWasStopped)
    FOutcome = TRunOutcome::Stopped;
  else if (FAnyPartly)
    FOutcome = TRunOutcome::Partly;
  else
    FOutcome = TRunOutcome::Success;
  TExceptionStat::ShowErrors("Convert Has Exception.", FErrorReportView);
  return result;
}

void TConvertSessionExecutor::Message(const std::string& text) {
  if (FOutputer) FOutputer->WriteLine(text);
  ExecutorLog()->Debug(text);
}

void TConvertSessionExecutor::ItemFailure(const std::string& place, const std::string& message) {
  ++FHardFailed;
  // Raising FHardFailed makes the run outcome Failed, and FinishWork is then called with false.
  FConverter->SetRunFailed(true);
  if (FOutputer) {
    FOutputer->WriteLine("Convert Failed");
    FOutputer->WriteLine("ConvertSessionExecutor.Convert " + place + " Exception");
    FOutputer->WriteErrorLine(message);
    // The hint is shown only for this exact message, compared after trimming.
    if (Trim(message) == "I/O error 32")
      FOutputer->WriteLine("Please close data file if it is opened in other application.");
  }
  ItemResultToBatch(TRunOutcome::Failed);
  ExecutorLog()->Error("In " + place + ", " + message);
}

void TConvertSessionExecutor::AddItemAccount(TRunAccount item, const std::string& itemName) {
  // With a single item, only the run total is shown. With more, each item prints its own line and
  // carries its name as ResumeItem.
  if (FItemCount > 1) {
    item.ResumeItem = itemName;
    Message(itemName + ": " + RunAccountText(item));
  }
  FAccount.Add(item);
}

void TConvertSessionExecutor::AddEndedItem(TRunEnd end, const std::string& error, const std::string& itemName) {
  TRunAccount item;
  item.End = end;
  item.Error = FailureCause(error);
  // The signal number is read from the cancel request, so an item ended by a signal records which
  // one.
  item.Signal = FConverter->CancelRequest().Signal();
  AddItemAccount(item, itemName);
}

void TConvertSessionExecutor::ItemResultToBatch(TRunOutcome result) {
  if (!FBatchOutputer) return;
  std::string source, dest;
  try {
    source = FConvertSession->GetSourceItemName();
    dest = FConvertSession->GetDestItemName();
  } catch (const std::exception&) {
    // names stay empty for an item that could not be configured
  }
  FBatchOutputer->BeginItem(source);
  FBatchOutputer->ItemResult(result);
  // Failed items get no row count; the others take the status's ConvertedCount as it stands.
  if (result != TRunOutcome::Failed) FBatchOutputer->ItemRows(FConverter->Status().ConvertedCount);
  FBatchOutputer->ItemDest(dest);
}

void TConvertSessionExecutor::ConvertItems() {
  TConvertSession& session = *FConvertSession;
  std::string plural = session.TypeOptions()->PluralNoun();
  FTotal = 0;
  int visited = 0;
  Message("Start Convert");
  session.Item()->BeginRun();
  FConverter->SetRunFailed(false);
  // A Stop before the run began is kept; one of an earlier run is not. A
  // signal's stays: it ends the process's work.
  if (!FStopped && !FConverter->CancelRequest().Signal()) FConverter->ClearStop();
  // The loop ends at the first stop seen by either the executor or the converter. With more than
  // one item, the items not reached are added to FilesNotRead after the loop.
  for (int i = 0; i < FItemCount && !FStopped && !FConverter->IsStopped(); ++i) {
    ++visited;
    std::string itemName;
    try {
      session.ConfigOne(i);
      // The name is read only after ConfigOne succeeds, so a ConfigOne failure leaves it empty and
      // the fallbacks below fill it.
      itemName = session.SourceOptions()->GetSourceName();
    } catch (const std::exception& e) {
      if (FConverter->IsStopped()) {
        // Stopped while the item was set up (a download, say): not a failure.
        NoteStop();
        FAnyPartly = true;
        AddEndedItem(FConverter->CancelRequest().Signal() ? TRunEnd::StoppedBySignal : TRunEnd::StoppedByUser, "",
                     itemName);
        break;
      }
      ItemFailure("ConvertSession.ConfigOne(" + std::to_string(i) + ")", e.what());
      if (itemName.empty()) {
        try {
          itemName = session.SourceSet()->GetItemName(i);
        } catch (const std::exception&) {
        }
      }
      // This is the last fallback; for example, index 3 gives "Item on index: 3".
      if (itemName.empty()) itemName = "Item on index: " + std::to_string(i);
      FFailed.push_back(itemName);
      AddEndedItem(TRunEnd::Failed, e.what(), itemName);
      continue;
    }
    // A non-convertible item gets no account, but it still goes through AfterConvertOne and can
    // count as succeeded unless a stop or the status's NotLoadedCount says otherwise.
    const bool convertible = session.CanConvertOne();
    if (convertible) {
      try {
        FConverter->Execute();
      } catch (const ECancelled&) {
        // Stopped while the reader opened: nothing of the item was written.
        NoteStop();
        FFailed.push_back(itemName);
        AddItemAccount(FConverter->Status().Account, itemName);
        FAnyPartly = true;
        break;
      } catch (const std::exception& e) {
        // Before the failure is reported, the debug log gets the step name (or the message when no
        // step is known) and the number of records processed.
        const std::string& step = FConverter->StepName();
        char buf[64];
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(FConverter->Processed()));
        ExecutorLog()->Debug("MaybeExceptReason: " + (step.empty() ? std::string(e.what()) : step) + " , DataIndex: " + buf +
                     ". ");
        ItemFailure("GridDataConverter.Execute", e.what());
        FFailed.push_back(itemName);
        AddItemAccount(FConverter->Status().Account, itemName);
        if (FConverter->DestinationFailed() || FConverter->WorkDiscarded()) {
          // The destination cannot take more, or the load was undone as a
          // whole: later items would only add to the loss.
          if (i + 1 < FItemCount) Message("No further item is converted.");
          break;
        }
        continue;
      }
    } else {
      // Nothing ran: the counts of an earlier item must not be taken again.
      FConverter->Status().ConvertedCount = 0;
      FConverter->Status().ErrorCount = 0;
    }
    try {
      // A failure here is only logged; it changes neither the item's result nor the run outcome.
      session.AfterConvertOne(i);
    } catch (const std::exception& e) {
      ExecutorLog()->Debug("ConvertSession.AfterConvertOne(" + std::to_string(i) + "): " + e.what());
    }
    if (FConverter->IsStopped()) NoteStop();
    const TConvertStatus& status = FConverter->Status();
    if (convertible) AddItemAccount(status.Account, itemName);
    FTotal += status.ConvertedCount;
    // Any stop, error or not-loaded record makes the item partly converted. For example, 100
    // converted with 1 error gives Partly, and the name goes to FFailed.
    const TRunOutcome result = (FConverter->IsStopped() || status.ErrorCount > 0 || status.NotLoadedCount > 0)
                                   ? TRunOutcome::Partly
                                   : TRunOutcome::Success;
    if (result == TRunOutcome::Partly) {
      FAnyPartly = true;
      FFailed.push_back(itemName);
    } else {
      FSucceeded.push_back(itemName);
    }
    ItemResultToBatch(result);
    if (FConverter->WorkDiscarded()) {
      if (i + 1 < FItemCount) Message("No further item is converted.");
      break;
    }
  }
  if (FConverter->WorkPending()) {
    try {
      // This runs once, after the loop. The argument is true only when no item failed hard and the
      // executor was not stopped.
      FConverter->FinishWork(FHardFailed == 0 && !FStopped);
    } catch (const std::exception& e) {
      ItemFailure("GridDataConverter.FinishWork", e.what());
      AddEndedItem(TRunEnd::Failed, e.what(), "");
      // The last records were not made final: no item counts as done.
      FFailed.insert(FFailed.end(), FSucceeded.begin(), FSucceeded.end());
      FSucceeded.clear();
    }
  }
  if (FConverter->WorkDiscarded()) {
    // Earlier items counted their records as written; the rollback took them.
    if (FTotal > 0)
      Message("Rolled back with the load: " + std::to_string(FTotal) + " records of earlier items are not loaded.");
    // After a rollback the run is at best partly done: FTotal drops to zero, and the account's
    // writes are taken back.
    FAnyPartly = true;
    FTotal = 0;
    FAccount.TakeBackWrites();
    FAccount.OldRows = FConverter->KeptRows();
    FFailed.insert(FFailed.end(), FSucceeded.begin(), FSucceeded.end());
    FSucceeded.clear();
  }
  if (FStopped || FConverter->IsStopped()) {
    FWasStopped = true;
    // Stopped before an item could begin: the run says so all the same.
    if (!FAccount.EndedEarly() && visited < FItemCount) {
      NoteStop();
      const int signal = FConverter->CancelRequest().Signal();
      FAccount.End = signal ? TRunEnd::StoppedBySignal : TRunEnd::StoppedByUser;
      FAccount.Signal = signal;
    }
  }
  // Items never visited are counted as files not read; for example, a stop during the third of
  // five items adds 2.
  if (FItemCount > 1) FAccount.FilesNotRead += FItemCount - visited;
  // FStopped is reset so the next Execute starts without it. A cancel request set by a signal is
  // left set.
  FStopped = false;
  if (!FConverter->CancelRequest().Signal()) FConverter->ClearStop();
  Message("Total Convert Records: " + std::to_string(FTotal));
  Message("End Convert");
  if (FItemCount > 1) {
    int failed = static_cast<int>(FFailed.size());
    Message("Total " + std::to_string(FItemCount) + " " + plural);
    Message("Converted " + std::to_string(visited) + " " + plural);
    // Succeeded is derived as visited minus the size of FFailed; for example, 5 visited with 2 in
    // FFailed prints 3.
    Message("Succeeded " + std::to_string(visited - failed) + " " + plural);
    Message("Failed (partly) " + std::to_string(failed) + " " + plural);
    if (failed > 0) {
      Message("Failed (partly) " + plural + ":");
      for (auto& name : FFailed) Message(name);
    }
  }
  if (FBatchOutputer) FBatchOutputer->ShowTotal(FTotal);
  // Only the fully succeeded names are passed on, and that list is empty after a rollback or a
  // failed FinishWork.
  session.SourceSet()->AfterConvertAll(FSucceeded);
  ExecutorLog()->Info(RunAccountText(FAccount));
  if (FOutputer) FOutputer->WriteAccount(FAccount);
}

void TConvertSessionExecutor::Stop() {
  FConverter->Stop();
  NoteStop();
}

// Unlike the end of ConvertItems, this clears the converter's stop even when it came from a
// signal.
void TConvertSessionExecutor::ClearStop() {
  FStopped = false;
  FConverter->ClearStop();
}

void TConvertSessionExecutor::NoteStop() {
  // Said once, whether Stop was called or the cancel request set directly.
  if (FStopped.exchange(true)) return;
  if (FOutputer) FOutputer->WriteLine("Stopped");
}
