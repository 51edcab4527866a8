#pragma once
// Base of every wizard page. All pages of a wizard live in one window
// (TWizardWindow) that shows the step list on the left and Back / Next /
// Cancel below the current page. A page plugs in by deriving from
// TWizardDlg (or TSummaryDlg / TConvertDlg), putting its controls, named by
// objectName, into WorkPanel(), and registering a factory for its
// (type name, form part) in WizardUiClassInit.cpp.
#include <QWidget>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class TWizardWindow;

// name=comment lines of the step list, in page order.
using TStepList = std::vector<std::pair<std::string, std::string>>;

class TWizardDlg : public QWidget {
  Q_OBJECT
 public:
  using TPageEvent = std::function<void(TWizardDlg* page)>;

  explicit TWizardDlg(QWidget* parent = nullptr);

  TPageEvent OnBack;
  TPageEvent OnNext;
  TPageEvent OnPageClose;

  QWidget* WorkPanel() const { return FWorkPanel; }
  // Fills the step list, marks step index and takes its name as caption.
  void SetSteps(const TStepList& steps, int index);
  const TStepList& Steps() const { return FSteps; }
  int StepIndex() const { return FStepIndex; }
  QString Caption() const { return windowTitle(); }

  void HideBack();
  bool BackHidden() const { return FBackHidden; }
  void SetBackEnabled(bool enabled);
  bool BackEnabled() const { return FBackEnabled; }
  void SetNextEnabled(bool enabled);
  bool NextEnabled() const { return FNextEnabled; }
  // A page with its own buttons (the Convert page) hides the shared ones.
  void SetSharedButtonsVisible(bool visible);
  bool SharedButtonsVisible() const { return FSharedButtons; }

  // What the shared buttons do; Cancel closes the page, and so the wizard.
  virtual void Back();
  virtual void Next();
  void ClosePage();
  // Called by the window when the wizard closes while this page is shown.
  void PageClosing();

  // The window that shows the page (none before it is added).
  TWizardWindow* Window() const { return FWindow; }
  void SetWindow(TWizardWindow* window) { FWindow = window; }
  // The page is the one the window shows.
  bool IsShown() const;

 signals:
  void NavigationChanged();

 private:
  QWidget* FWorkPanel;
  TWizardWindow* FWindow = nullptr;
  TStepList FSteps;
  int FStepIndex = -1;
  bool FBackHidden = false;
  bool FBackEnabled = true;
  bool FNextEnabled = true;
  bool FSharedButtons = true;
};
