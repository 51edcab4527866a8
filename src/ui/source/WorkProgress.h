#pragma once
// Progress of long work done in the window thread (counting lines, parsing
// a whole document): events are processed every report, a progress dialog
// with Cancel appears once the work lasts longer than half a second.
#include <QString>
#include <cstdint>
#include <memory>

#include "infra/WorkControl.h"

class QProgressDialog;
class QWidget;

class TWorkProgress : public TProgressSink {
 public:
  TWorkProgress(QWidget* parent, QString label);
  ~TWorkProgress() override;
  void Progress(std::int64_t done, std::int64_t total) override;
  // Reports to this and is cancelled by the dialog's Cancel.
  const TWorkControl& Control() const { return FControl; }

  static constexpr std::int64_t kShowAfterMs = 500;

 private:
  QWidget* FParent;
  QString FLabel;
  std::int64_t FStart;
  TCancelRequest FCancel;
  TWorkControl FControl;
  std::unique_ptr<QProgressDialog> FDialog;
};
