#pragma once
// Drives the progress page of a run: its monitor and its message memo.
#include <string>

#include "engine/ConvertOutputer.h"
#include "engine/GUIProgressMonitor.h"

// The page's message memo.
class TMessageView {
 public:
  virtual ~TMessageView() = default;
  virtual void AppendLine(const std::string& text) = 0;
  virtual void Clear() = 0;
};

class TProgressConvertOutputer : public TConvertOutputer {
 public:
  TProgressConvertOutputer(TGUIProgressMonitor* monitor, TMessageView* memo) : FMonitor(monitor), FMemo(memo) {}

  void Clear() override;
  // The memo first, then the log file.
  void WriteLine(const std::string& text) override;

  void OnErrorEvent() override;
  void OnMessageEvent() override;
  void OnStartEvent() override;
  void OnEndEvent() override;
  void OnProgressEvent() override;
  // The memo's last line and the page's result line.
  void WriteAccount(const TRunAccount& account) override;

 private:
  TGUIProgressMonitor* FMonitor;
  TMessageView* FMemo;
};
