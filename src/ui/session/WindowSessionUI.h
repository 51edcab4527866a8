#pragma once
// The session manager's questions answered with the window's dialogs.
#include "engine/SessionUI.h"

class QWidget;
class TPrompts;
class TSessionManager;

class TWindowSessionUI : public TSessionUI {
 public:
  // parent: the window the dialogs are modal to (the active one when null).
  explicit TWindowSessionUI(TPrompts& prompts, QWidget* parent = nullptr) : FPrompts(prompts), FParent(parent) {}

  bool Confirm(const std::string& text) override;
  bool ShowSaveDialog(TTaskSession& session, std::string& path, bool& makeBatch) override;
  void ShowBatchDialog(const std::string& sessionPath) override;

 private:
  QWidget* Parent() const;

  TPrompts& FPrompts;
  QWidget* FParent;
};

// Hands the application's session manager the window's dialogs for the
// object's lifetime (a Convert page's).
class TWindowSessionUIScope {
 public:
  explicit TWindowSessionUIScope(TPrompts& prompts);
  ~TWindowSessionUIScope();
  TWindowSessionUIScope(const TWindowSessionUIScope&) = delete;
  TWindowSessionUIScope& operator=(const TWindowSessionUIScope&) = delete;

 private:
  TWindowSessionUI FUI;
  TSessionManager* FManager = nullptr;
};
