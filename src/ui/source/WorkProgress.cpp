/*
 * Reports progress of long work run in the window thread and lets the user cancel it. Each
 * Progress call keeps events flowing. Once kShowAfterMs have passed since construction, it creates
 * a window-modal dialog whose Cancel requests cancellation through FCancel. Control() hands out
 * the control that carries FCancel.
 */
#include "ui/source/WorkProgress.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <climits>

TWorkProgress::TWorkProgress(QWidget* parent, QString label)
    : FParent(parent), FLabel(std::move(label)), FStart(MonotonicMs()) {
  FControl.Sink = this;
  FControl.Cancel = &FCancel;
}

TWorkProgress::~TWorkProgress() = default;

void TWorkProgress::Progress(std::int64_t done, std::int64_t total) {
  if (!FDialog && MonotonicMs() - FStart >= kShowAfterMs) {
    FDialog = std::make_unique<QProgressDialog>(FLabel, "Cancel", 0, 0, FParent);
    FDialog->setObjectName("dlgWorkProgress");
    FDialog->setWindowModality(Qt::WindowModal);
    FDialog->setMinimumDuration(0);
    // With auto close and auto reset off, reaching the maximum neither hides nor resets the
    // dialog.
    FDialog->setAutoClose(false);
    FDialog->setAutoReset(false);
    QObject::connect(FDialog.get(), &QProgressDialog::canceled, FDialog.get(), [this] { FCancel.Request(); });
    FDialog->show();
  }
  if (FDialog) {
    if (total > 0) {
      // The dialog's range is int: large totals are scaled to per mille.
      FDialog->setMaximum(1000);
      // For example, 2.5e9 done of 5e9 shows 500 of 1000.
      FDialog->setValue(static_cast<int>(done * 1000 / total));
    } else {
      // A zero maximum with a zero minimum makes the dialog show a busy bar.
      FDialog->setMaximum(0);
    }
    QCoreApplication::processEvents();
  } else {
    // No input reaches the page while it is still busy.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
}
