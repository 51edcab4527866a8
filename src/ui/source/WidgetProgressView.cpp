/*
 * Maps progress calls onto a bar and optional labels; a null label is skipped. SetBarMax keeps the
 * real maximum as a property on the bar, so SetBarPosition can scale positions by it without the
 * view holding its own state.
 */
#include "ui/source/WidgetProgressView.h"

#include <QLabel>
#include <QProgressBar>
#include <algorithm>
#include <climits>

// QProgressBar holds ints: byte counts of large files are scaled down.
namespace {
constexpr int64_t kBarLimit = INT_MAX / 2;
// Example: a maximum of 3,000,000,000 is above kBarLimit (1,073,741,823), so the bar's maximum is
// the limit and position 1,500,000,000 shows as 536,870,911.
int Scaled(int64_t value, int64_t max) {
  if (max <= kBarLimit) return static_cast<int>(value);
  return static_cast<int>(static_cast<double>(value) / static_cast<double>(max) * kBarLimit);
}
}  // namespace

void TWidgetProgressView::SetBarMax(int64_t max) {
  FBar->setProperty("realMax", static_cast<qlonglong>(max));
  FBar->setMaximum(static_cast<int>(std::min(max, kBarLimit)));
}

void TWidgetProgressView::SetBarPosition(int64_t position) {
  int64_t max = FBar->property("realMax").toLongLong();
  // Before any SetBarMax the property is empty and reads as 0, so the divisor becomes 1 and the
  // position passes through unscaled.
  FBar->setValue(Scaled(position, std::max<int64_t>(max, 1)));
}

void TWidgetProgressView::SetStatusText(const std::string& text) {
  if (FStatus) FStatus->setText(QString::fromStdString(text));
}

void TWidgetProgressView::SetPercentText(const std::string& text) {
  if (FPercent) FPercent->setText(QString::fromStdString(text));
}

void TWidgetProgressView::SetHintText(const std::string& text) {
  if (!FHint) return;
  FHint->setText(QString::fromStdString(text));
  FHint->setToolTip(QString::fromStdString(text));
  FHint->setVisible(!text.empty());
}
