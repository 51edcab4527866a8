#pragma once
// Runs every item of a convert session through the grid converter, with
// per-item results, a total and a summary.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/GridDataConverter.h"
#include "engine/RunOutcome.h"
#include "engine/SessionExecutor.h"

class TConvertSession;
class TConvertOutputer;
class TBatchOutputer;
class TErrorReportView;

class TConvertSessionExecutor : public TSessionExecutor {
 public:
  TConvertSessionExecutor();
  ~TConvertSessionExecutor() override;

  void SetSession(TTaskSession* session) override;
  bool Execute() override;
  void Stop() override;
  // Forgets a Stop that came after the last run had ended, so that it does
  // not end the next run (the window calls it before each run it starts).
  void ClearStop();
  virtual void ConvertItems();
  void SetBatchOutputer(TBatchOutputer* outputer) { FBatchOutputer = outputer; }
  // Progress of the items' long work goes to work's sink; its cancel
  // request, when set, is the run's stop flag (a cancel there is a Stop).
  void SetWorkControl(const TWorkControl& work);
  // Shows the errors a run logged at its end; without one they are only cleared.
  void SetErrorReportView(TErrorReportView* view) { FErrorReportView = view; }

  TGridDataConverter& Converter() { return *FConverter; }
  int64_t TotalConverted() const { return FTotal; }
  const std::vector<std::string>& FailedItems() const { return FFailed; }
  const std::vector<std::string>& SucceededItems() const { return FSucceeded; }
  // Items that failed outright (not just partly).
  int HardFailedCount() const { return FHardFailed; }
  // Outcome of the last Execute.
  TRunOutcome Outcome() const { return FOutcome; }
  // What became of the records of the last Execute and why it ended.
  const TRunAccount& Account() const { return FAccount; }
  int ExitStatus() const;

 private:
  void Message(const std::string& text);
  void NoteStop();
  void ItemFailure(const std::string& place, const std::string& message);
  void ItemResultToBatch(TRunOutcome result);
  void SaveTemplateCopy();
  // An item's account into the run's; named by the item in a run of
  // several.
  void AddItemAccount(TRunAccount item, const std::string& itemName);
  // The account of an item that failed or stopped before its converter
  // could settle one.
  void AddEndedItem(TRunEnd end, const std::string& error, const std::string& itemName);

  int FItemCount = 0;
  int64_t FTotal = 0;
  TConvertSession* FConvertSession = nullptr;
  std::unique_ptr<TGridDataConverter> FConverter;
  TConvertOutputer* FConvertOutputer = nullptr;
  TBatchOutputer* FBatchOutputer = nullptr;
  TErrorReportView* FErrorReportView = nullptr;
  // Set by Stop from any thread; FWasStopped keeps it for the outcome.
  std::atomic<bool> FStopped{false};
  bool FWasStopped = false;
  bool FAnyPartly = false;
  std::vector<std::string> FFailed;
  std::vector<std::string> FSucceeded;
  int FHardFailed = 0;
  TRunOutcome FOutcome = TRunOutcome::Success;
  TRunAccount FAccount;
};
