/*
 * Paces a TProgressFeed onto the Convert page's widgets. The feed's Pending signal reaches
 * OnPending, which either calls Flush at once or arms the single-shot FDelay for the rest of the
 * kMinIntervalMs gap. Flush takes the feed's snapshot and shows the memo lines first, then each
 * progress group whose Changed mark is set.
 */
#include "ui/convert/OutputPresenter.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <limits>

#include "infra/WorkControl.h"
#include "ui/convert/ProgressFeed.h"

namespace {

// QProgressBar counts in int; larger totals are scaled down together.
void SetBar(QProgressBar* bar, int64_t max, int64_t position) {
  // The scale doubles until the maximum fits an int, and position and maximum share it so the bar
  // keeps its proportion: a maximum of 5,000,000,000 needs scale 4 and shows as 1,250,000,000.
  int64_t scale = 1;
  while (max / scale > std::numeric_limits<int>::max()) scale *= 2;
  // A negative maximum shows as 0, and the position is clamped into 0..max before it is scaled.
  bar->setMaximum(static_cast<int>(std::max<int64_t>(max, 0) / scale));
  bar->setValue(static_cast<int>(std::clamp<int64_t>(position, 0, std::max<int64_t>(max, 0)) / scale));
}

}  // namespace

TOutputPresenter::TOutputPresenter(TProgressFeed* feed, const TOutputControls& controls, QObject* parent)
    : QObject(parent), FFeed(feed), FControls(controls), FDelay(new QTimer(this)) {
  FDelay->setSingleShot(true);
  connect(FDelay, &QTimer::timeout, this, &TOutputPresenter::Flush);
  connect(FFeed, &TProgressFeed::Pending, this, &TOutputPresenter::OnPending);
}

// While FDelay runs, a Flush is already due and will take this news too. Otherwise, 30 ms after
// the last show, the timer is started for the remaining 20 ms.
void TOutputPresenter::OnPending() {
  if (FDelay->isActive()) return;
  const int64_t since = MonotonicMs() - FLastShowMs;
  if (since >= kMinIntervalMs)
    Flush();
  else
    FDelay->start(static_cast<int>(kMinIntervalMs - since));
}

void TOutputPresenter::Flush() {
  // Stopping the timer lets a direct call, such as the one from AppendOwnLine, stand in for a
  // delayed one.
  FDelay->stop();
  TFeedSnapshot snapshot = FFeed->Take();
  FLastShowMs = MonotonicMs();
  ++FUpdates;
  if (FControls.Memo) {
    if (snapshot.ClearMemo) FControls.Memo->clear();
    // The lines are joined and appended in one call, so the memo scrolls once per flush.
    if (!snapshot.Lines.empty()) {
      QString text;
      for (const std::string& line : snapshot.Lines) {
        if (!text.isEmpty()) text += '\n';
        text += QString::fromStdString(line);
      }
      AppendLines(FControls.Memo, text);
    }
  }
  if (snapshot.Item.Changed) Show(snapshot.Item, FControls.Item);
  if (snapshot.Batch.Changed) Show(snapshot.Batch, FControls.Batch);
}

void TOutputPresenter::AppendOwnLine(const QString& text) {
  Flush();
  if (FControls.Memo) AppendLines(FControls.Memo, text);
}

void TOutputPresenter::AppendLines(QPlainTextEdit* memo, const QString& text) {
  memo->appendPlainText(text);
  memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->maximum());
}

void TOutputPresenter::Show(const TProgressState& state, const TProgressControls& controls) {
  if (controls.Bar) SetBar(controls.Bar, state.BarMax, state.BarPosition);
  if (controls.Percent) controls.Percent->setText(QString::fromStdString(state.Percent));
  if (controls.Message) controls.Message->setText(QString::fromStdString(state.Status));
  if (controls.Notify) {
    const QString hint = QString::fromStdString(state.Hint);
    controls.Notify->setText(hint);
    controls.Notify->setToolTip(hint);
    controls.Notify->setVisible(!hint.isEmpty());
  }
}
