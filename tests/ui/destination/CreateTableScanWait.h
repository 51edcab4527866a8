#pragma once
// Create Table starts its pass over the records once it is shown; tests wait
// for that pass before they look at the design or confirm.
#include <QEventLoop>
#include <QTimer>

#include "ui/destination/CreateTableDlg.h"

// Shows the dialog and waits for the scan it starts then; false when none ended.
inline bool ShowAndWaitForScan(TCreateTableDlg& dialog) {
  bool ended = false;
  QEventLoop loop;
  QObject::connect(&dialog, &TCreateTableDlg::ScanEnded, &loop, [&] {
    ended = true;
    loop.quit();
  });
  QTimer::singleShot(60000, &loop, &QEventLoop::quit);
  dialog.show();
  loop.exec();
  return ended;
}
