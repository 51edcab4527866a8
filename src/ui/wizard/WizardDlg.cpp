/*
 * The constructor puts the work panel into a zero-margin layout. The setters store navigation
 * state and emit NavigationChanged so that listeners can refresh the shared buttons. Back, Next
 * and close forward to the page's callbacks when they are set.
 */
#include "ui/wizard/WizardDlg.h"

#include <QVBoxLayout>

#include "ui/wizard/WizardWindow.h"

TWizardDlg::TWizardDlg(QWidget* parent) : QWidget(parent), FWorkPanel(new QWidget(this)) {
  FWorkPanel->setObjectName("pnlWork");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FWorkPanel);
}

void TWizardDlg::SetSteps(const TStepList& steps, int index) {
  FSteps = steps;
  FStepIndex = index;
  // An out-of-range index still stores the steps and index but leaves the caption unchanged; for
  // example, index -1, or index 3 with three steps.
  if (index >= 0 && index < static_cast<int>(steps.size())) setWindowTitle(QString::fromStdString(steps[index].first));
  emit NavigationChanged();
}

void TWizardDlg::HideBack() {
  FBackHidden = true;
  emit NavigationChanged();
}

void TWizardDlg::SetBackEnabled(bool enabled) {
  FBackEnabled = enabled;
  emit NavigationChanged();
}

void TWizardDlg::SetNextEnabled(bool enabled) {
  FNextEnabled = enabled;
  emit NavigationChanged();
}

void TWizardDlg::SetSharedButtonsVisible(bool visible) {
  FSharedButtons = visible;
  emit NavigationChanged();
}

void TWizardDlg::Back() {
  if (OnBack) OnBack(this);
}

void TWizardDlg::Next() {
  if (OnNext) OnNext(this);
}

void TWizardDlg::ClosePage() {
  // Inside a window the whole wizard closes; a page with no window only fires its own close event.
  if (FWindow)
    FWindow->CloseWizard();
  else
    PageClosing();
}

void TWizardDlg::PageClosing() {
  if (OnPageClose) OnPageClose(this);
}

bool TWizardDlg::IsShown() const { return FWindow && FWindow->CurrentPage() == this; }
