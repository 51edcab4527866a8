#pragma once
// Runs the session from the Convert page: the run bridge over the page's
// progress controls. Run keeps the window's event loop turning until the
// worker is done, so the wizard's run sequence stays as it is.
#include <memory>

#include "ui/convert/OutputControls.h"
#include "ui/wizard/ExecuteController.h"

class QWidget;
class TConvertExecuteUIPackage;
class TConvertRun;
class TOutputPresenter;
class TWindowSessionUIScope;

class TConvertSessionExecuteController : public TExecuteController {
 public:
  TConvertSessionExecuteController();
  ~TConvertSessionExecuteController() override;

  void InitUI() override;
  void SetSession(TConvertSession* session) override;
  // False when the destination cannot be reached (nothing runs) or when not
  // every record was written.
  bool Run() override;
  void Stop() override;

  TConvertRun& RunBridge() { return *FRun; }

 protected:
  // The page's item group and memo; a descendant adds the batch group first.
  void BindOutput(TConvertExecuteUIPackage& package);

  TOutputControls FControls;

 private:
  static bool EnsureConnected();

  std::unique_ptr<TConvertRun> FRun;
  std::unique_ptr<TOutputPresenter> FPresenter;
  QWidget* FPage = nullptr;
  // The save questions of the session manager, asked on this page.
  std::unique_ptr<TWindowSessionUIScope> FSessionUI;
};

// N-to-1: the files of the set in the page's batch group as well.
class TNItemConvertSessionExecuteController : public TConvertSessionExecuteController {
 public:
  void InitUI() override;
};
