#pragma once
// The Convert page: runs the session and shows its progress and output,
// with Back, Stop, Close, Save Session and View. While a run lasts only
// Stop is enabled, and closing the wizard asks to stop the run first.
#include <QPointer>

#include "ui/wizard/ConvertDlg.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class TPrompts;

class TOutputDlg : public TConvertDlg {
  Q_OBJECT
 public:
  explicit TOutputDlg(TPrompts& prompts, QWidget* parent = nullptr);

  void BeginRun() override;
  void EndRun() override;
  bool Running() const { return FRunning; }
  // The "Stop it?" question while it waits for an answer.
  QWidget* StopQuestion() const { return FStopQuestion; }

  // The buttons' actions (the buttons call them).
  void StopClicked();
  void CloseClicked();

  static constexpr const char* kStopQuestion = "The import is still running. Stop it?";

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Where a descendant adds its own progress group (above "Output").
  QVBoxLayout* WorkLayout() const { return FLayout; }
  int OutputLabelIndex() const;

 private:
  void SetRunButtons(bool running);
  enum class TPendingClose { None, Close, CloseWithQuery };
  // The wizard is closed during a run: once the run is stopping (the user
  // is asked first) the wizard closes when it ended. The question does not
  // hold the run's end back: a run that ends by itself withdraws it.
  void CloseDuringRun(TPendingClose how);
  void WithdrawStopQuestion();

  TPrompts& FPrompts;
  QVBoxLayout* FLayout;
  QLabel* FNotify;
  QProgressBar* FProgress;
  QLabel* FPercent;
  QLabel* FMessage;
  QLabel* FOutputLabel;
  QPlainTextEdit* FOutput;
  QPushButton* FBack;
  QPushButton* FStop;
  QPushButton* FClose;
  QPushButton* FSaveConfig;
  QPushButton* FView;
  bool FRunning = false;
  bool FStopping = false;
  TPendingClose FPendingClose = TPendingClose::None;
  QPointer<QWidget> FStopQuestion;
  QWidget* FWatchedWindow = nullptr;
};

// The folder page's Convert page: a second progress group for the files.
class TOutputAllDlg : public TOutputDlg {
  Q_OBJECT
 public:
  explicit TOutputAllDlg(TPrompts& prompts, QWidget* parent = nullptr);
};
