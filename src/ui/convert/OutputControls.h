#pragma once
// The controls of a Convert page that show a run: the item group, the
// output memo and, on the folder page, the batch group.
class QLabel;
class QProgressBar;
class QPlainTextEdit;

struct TProgressControls {
  QProgressBar* Bar = nullptr;
  QLabel* Percent = nullptr;
  QLabel* Message = nullptr;  // the monitor's status text
  QLabel* Notify = nullptr;   // the monitor's hint (blue, also the tool tip)
};

struct TOutputControls {
  TProgressControls Item;
  TProgressControls Batch;  // all null on the 1-to-1 page
  QPlainTextEdit* Memo = nullptr;
};
