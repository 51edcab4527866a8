#pragma once
// Shows what a feed gathered on the page's controls, at most about 20 times
// a second however fast the worker reports.
#include <QObject>
#include <QString>
#include <cstdint>

#include "ui/convert/OutputControls.h"

class QTimer;
class TProgressFeed;
struct TProgressState;

class TOutputPresenter : public QObject {
  Q_OBJECT

 public:
  TOutputPresenter(TProgressFeed* feed, const TOutputControls& controls, QObject* parent = nullptr);

  // Shows what is waiting now (before the page adds a line of its own).
  void Flush();
  // The page's own line, after everything the run said before it.
  void AppendOwnLine(const QString& text);
  // How many times the controls were updated (for the pacing check).
  int64_t UpdateCount() const { return FUpdates; }

  static constexpr int kMinIntervalMs = 50;

 private:
  void OnPending();
  static void Show(const TProgressState& state, const TProgressControls& controls);
  static void AppendLines(QPlainTextEdit* memo, const QString& text);

  TProgressFeed* FFeed;
  TOutputControls FControls;
  QTimer* FDelay;
  int64_t FLastShowMs = -1000;
  int64_t FUpdates = 0;
};
