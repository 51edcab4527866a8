/*
 * Builds the Convert page: notify label, progress bar, percent, message, output memo and its own
 * button row. The controls carry the object names that the output package looks up. BeginRun and
 * EndRun switch the buttons and install and remove an event filter on the enclosing window. A
 * close asked for during a run becomes a deferred stop question or, once stopping, a pending close
 * that EndRun carries out. TOutputAllDlg adds the batch bar, texts and notify label just above the
 * "Output" label.
 */
#include "ui/convert/OutputDlg.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/common/Prompts.h"

namespace {

// A positive height gives a fixed-height, word-wrapped, top-left label; 0 gives a plain one-line
// label.
QLabel* NewLabel(QWidget* parent, const char* name, int height = 0) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  if (height > 0) {
    label->setWordWrap(true);
    label->setFixedHeight(height);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }
  return label;
}

QLabel* NewNotifyLabel(QWidget* parent, const char* name, int height) {
  QLabel* label = NewLabel(parent, name, height);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, Qt::blue);
  label->setPalette(palette);
  return label;
}

QProgressBar* NewBar(QWidget* parent, const char* name) {
  auto* bar = new QProgressBar(parent);
  bar->setObjectName(name);
  bar->setTextVisible(false);
  // The bar's range is a percentage, 0 to 100.
  bar->setRange(0, 100);
  bar->setValue(0);
  return bar;
}

QPushButton* NewButton(QWidget* parent, const char* name, const char* text) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  // Not auto-default, so pressing Enter in the page does not click a button.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TOutputDlg::TOutputDlg(TPrompts& prompts, QWidget* parent)
    : TConvertDlg(parent),
      FPrompts(prompts),
      FLayout(new QVBoxLayout(WorkPanel())),
      FNotify(NewNotifyLabel(WorkPanel(), "lblNotify", 40)),
      FProgress(NewBar(WorkPanel(), "pbConvert")),
      FPercent(NewLabel(WorkPanel(), "lblPercent")),
      FMessage(NewLabel(WorkPanel(), "lblMessage", 80)),
      FOutputLabel(new QLabel("Output", WorkPanel())),
      FOutput(new QPlainTextEdit(WorkPanel())),
      FBack(NewButton(WorkPanel(), "btnBack", "&Back")),
      FStop(NewButton(WorkPanel(), "btnStop", "&Stop")),
      FClose(NewButton(WorkPanel(), "btnClose", "&Close")),
      FSaveConfig(NewButton(WorkPanel(), "btnSaveConfig", "Save Sess&ion")),
      FView(NewButton(WorkPanel(), "btnView", "&View")) {
  setObjectName("OutputDlg");
  // The page shows its own Back/Stop/Close row in place of the shared buttons.
  SetSharedButtonsVisible(false);
  FOutput->setObjectName("memOutput");
  FOutput->setAccessibleName("Output");
  FOutput->setReadOnly(true);
  FOutput->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FOutput->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Room for a run's lines: the window is sized to its page.
  FOutput->setMinimumHeight(FOutput->fontMetrics().lineSpacing() * 12);
  FClose->setToolTip("Close wizard and see import results");
  // Stop is enabled only by BeginRun, and View only when a run ends.
  FStop->setEnabled(false);
  FView->setEnabled(false);

  FLayout->addWidget(FNotify);
  FLayout->addWidget(FProgress);
  FLayout->addWidget(FPercent);
  FLayout->addWidget(FMessage);
  FLayout->addWidget(FOutputLabel);
  FLayout->addWidget(FOutput, 1);
  // The page's own buttons take the place of the shared ones: same line, same rule above.
  auto* rule = new QFrame(WorkPanel());
  rule->setFrameShape(QFrame::HLine);
  FLayout->addWidget(rule);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* button : {FBack, FStop, FClose, FSaveConfig, FView}) buttons->addWidget(button);
  FLayout->addLayout(buttons);
  // Right and bottom margins are zeroed; left and top are kept.
  FLayout->setContentsMargins(FLayout->contentsMargins().left(), FLayout->contentsMargins().top(), 0, 0);

  connect(FBack, &QPushButton::clicked, this, [this] { Back(); });
  connect(FStop, &QPushButton::clicked, this, &TOutputDlg::StopClicked);
  // Saving and showing rows can fail (a read-only folder, a lost table): say so, keep the page.
  connect(FClose, &QPushButton::clicked, this,
          [this] { FPrompts.RunShowingErrors(window(), [this] { CloseClicked(); }); });
  connect(FSaveConfig, &QPushButton::clicked, this, [this] {
    FPrompts.RunShowingErrors(window(), [this] {
      if (OnSaveSession) OnSaveSession(FSaveConfig);
    });
  });
  connect(FView, &QPushButton::clicked, this, [this] {
    FPrompts.RunShowingErrors(window(), [this] {
      if (OnView) OnView(FView);
    });
  });
}

int TOutputDlg::OutputLabelIndex() const { return FLayout->indexOf(FOutputLabel); }

void TOutputDlg::SetRunButtons(bool running) {
  FBack->setEnabled(!running);
  FClose->setEnabled(!running);
  FSaveConfig->setEnabled(!running);
  FView->setEnabled(!running);
  FStop->setEnabled(running);
}

void TOutputDlg::BeginRun() {
  FRunning = true;
  // Each run starts with no stop in progress and no close pending.
  FStopping = false;
  FPendingClose = TPendingClose::None;
  SetRunButtons(true);
  FStop->setFocus();
  // Closing the wizard mid-run would pull the pages from under the run.
  FWatchedWindow = window();
  // The filter goes on the enclosing window only when the page is inside another window.
  if (FWatchedWindow != this) FWatchedWindow->installEventFilter(this);
}

void TOutputDlg::EndRun() {
  FRunning = false;
  // A stop question still open refers to the run that just ended, so it is removed before the
  // buttons come back.
  WithdrawStopQuestion();
  SetRunButtons(false);
  if (FWatchedWindow && FWatchedWindow != this) FWatchedWindow->removeEventFilter(this);
  FWatchedWindow = nullptr;
  // The pending close is read and cleared before it is acted on, so CloseClicked cannot find it
  // still set.
  const TPendingClose pending = FPendingClose;
  FPendingClose = TPendingClose::None;
  // CloseWithQuery comes from the Close button and still asks OnCloseQuery. Close comes from the
  // window's close or Escape and closes the page directly.
  if (pending == TPendingClose::CloseWithQuery)
    CloseClicked();
  else if (pending == TPendingClose::Close)
    ClosePage();
}

void TOutputDlg::StopClicked() {
  // Outside a run the click still calls OnStop and logs "Stopped", but marks nothing as stopping.
  if (FRunning) FStopping = true;
  if (OnStop) OnStop(FStop);
  // The page's own line, after the run's.
  FOutput->appendPlainText("Stopped");
  // Close comes back at once. Pressed during the run, it reaches CloseDuringRun with FStopping set
  // and is only recorded as pending.
  FClose->setEnabled(true);
}

void TOutputDlg::CloseClicked() {
  if (FRunning) {
    CloseDuringRun(TPendingClose::CloseWithQuery);
    return;
  }
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(FClose, canClose);
  if (canClose) ClosePage();
}

void TOutputDlg::CloseDuringRun(TPendingClose how) {
  // Only one question or pending close at a time; further requests are dropped until EndRun clears
  // them.
  if (FPendingClose != TPendingClose::None || FStopQuestion) return;
  // A stop is already under way, so no question is asked and the close waits for EndRun.
  if (FStopping) {
    FPendingClose = how;
    return;
  }
  // The QPointer lets a late answer find the page gone and do nothing.
  auto answered = [self = QPointer<TOutputDlg>(this), this, how](bool yes) {
    if (!self) return;
    FStopQuestion = nullptr;
    // A "no", or an answer after the run ended, leaves everything as it is.
    if (!yes || !FRunning) return;
    StopClicked();
    FPendingClose = how;
  };
  // If AskLater returns no widget, FStopQuestion stays null and a later close may ask again.
  if (QWidget* question = FPrompts.AskLater(this, kStopQuestion, answered)) FStopQuestion = question;
}

void TOutputDlg::WithdrawStopQuestion() {
  QWidget* question = FStopQuestion;
  FStopQuestion = nullptr;
  if (!question) return;
  // Gone without an answer: the run it asked about has ended.
  QObject::disconnect(question, nullptr, nullptr, nullptr);
  question->hide();
  question->deleteLater();
}

bool TOutputDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FWatchedWindow && FRunning) {
    // During a run, Escape or a close of the watched window is swallowed and turned into a stop
    // request.
    const bool escape = event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
    if (event->type() == QEvent::Close || escape) {
      event->ignore();
      CloseDuringRun(TPendingClose::Close);
      return true;
    }
  }
  return TConvertDlg::eventFilter(watched, event);
}

TOutputAllDlg::TOutputAllDlg(TPrompts& prompts, QWidget* parent) : TOutputDlg(prompts, parent) {
  setObjectName("OutputAllDlg");
  auto* bar = NewBar(WorkPanel(), "pbBatch");
  auto* percent = NewLabel(WorkPanel(), "lblBatchPercent");
  auto* message = NewLabel(WorkPanel(), "lblBatchMessage");
  message->setWordWrap(true);
  auto* notify = NewNotifyLabel(WorkPanel(), "lblBatchNotify", 40);
  auto* texts = new QHBoxLayout;
  texts->addWidget(percent);
  texts->addWidget(message, 1);
  // Inserting at the "Output" label's index with at++ places the bar, then the percent and message
  // row, then the notify label, all above the label.
  int at = OutputLabelIndex();
  WorkLayout()->insertWidget(at++, bar);
  WorkLayout()->insertLayout(at++, texts);
  WorkLayout()->insertWidget(at, notify);
}
