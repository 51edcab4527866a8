#pragma once
// A progress view over a bar and its labels, for the progress monitors of
// the engine. Lives in the window thread.
#include "engine/ProgressView.h"

class QLabel;
class QProgressBar;

class TWidgetProgressView : public TProgressView {
 public:
  TWidgetProgressView(QProgressBar* bar, QLabel* status, QLabel* percent, QLabel* hint)
      : FBar(bar), FStatus(status), FPercent(percent), FHint(hint) {}
  void SetBarMax(int64_t max) override;
  void SetBarPosition(int64_t position) override;
  void SetStatusText(const std::string& text) override;
  void SetPercentText(const std::string& text) override;
  void SetHintText(const std::string& text) override;

 private:
  QProgressBar* FBar;
  QLabel* FStatus;
  QLabel* FPercent;
  QLabel* FHint;
};
