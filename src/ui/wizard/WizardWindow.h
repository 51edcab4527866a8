#pragma once
// The one window of a wizard: the step list of the shown page at the left,
// the pages in a stack, and the shared Back / Next / Cancel below. Enter is
// Next, Escape is Cancel; closing the window in any way ends the wizard
// (the shown page's OnPageClose runs once).
#include <QDialog>

class QLabel;
class QPushButton;
class QStackedWidget;
class TPrompts;
class TWizardDlg;

class TWizardWindow : public QDialog {
  Q_OBJECT
 public:
  explicit TWizardWindow(TPrompts& prompts, QWidget* parent = nullptr);

  void AddPage(TWizardDlg* page);
  // Shows page in place of the current one.
  void ShowPage(TWizardDlg* page);
  TWizardDlg* CurrentPage() const;
  // Closes the window (Cancel, the Close button of a page).
  void CloseWizard();

  QPushButton* BackButton() const { return FBack; }
  QPushButton* NextButton() const { return FNext; }
  QPushButton* CancelButton() const { return FCancel; }
  QLabel* StepLabel() const { return FSteps; }

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void UpdateFromPage();
  // The page's first field takes the keys (its focus proxy when it names one).
  void FocusPage(TWizardDlg* page);
  // Sized to what the page needs, at least the pages' designed size.
  void FitToPage(TWizardDlg* page);
  static constexpr int kMinWidth = 680;
  static constexpr int kMinHeight = 360;

  TPrompts& FPrompts;
  QLabel* FSteps;

  QStackedWidget* FStack;
  QPushButton* FBack;
  QPushButton* FNext;
  QPushButton* FCancel;
  bool FClosing = false;
  bool FSized = false;
};
