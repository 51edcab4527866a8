#pragma once
// Base of every page view. A view keeps the controls of its UI package,
// connects their signals to its own handlers, and those handlers update
// dependent controls and then call DoChange. Controls whose change must not
// fire while values are loaded are registered with RegisterEvent; a
// controller's LoadOptionsToView brackets its writes with DisableEvents /
// EnableEvents (or an TEventsDisabledScope).
#include <QObject>
#include <functional>
#include <map>
#include <string>
#include <vector>

class TPrompts;

class TDataConvertView : public QObject {
  Q_OBJECT
 public:
  using TNotifyEvent = std::function<void(QObject* sender)>;

  explicit TDataConvertView(TPrompts& prompts) : FPrompts(prompts) {}
  ~TDataConvertView() override = default;

  // Key "<control name>.<event name>".
  void RegisterEvent(QObject* control, const std::string& eventName);
  // Detaches every registered control's signals until EnableEvents.
  void DisableEvents();
  void EnableEvents();
  bool EventsDisabled() const { return FEventsDisabled; }

  void SetOnChange(TNotifyEvent handler) { FOnChange = std::move(handler); }
  virtual bool Validate() { return true; }
  // Tells the controller; errors it raises are shown, not passed on.
  void DoChange(QObject* sender);
  TPrompts& Prompts() const { return FPrompts; }

 private:
  TPrompts& FPrompts;
  struct TRegisteredEvent {
    std::string Key;
    QObject* Control;
  };
  std::vector<TRegisteredEvent> FEvents;
  TNotifyEvent FOnChange;
  bool FEventsDisabled = false;
  // Key -> whether the control's signals were blocked before.
  std::multimap<std::string, bool> FSaved;
};

class TEventsDisabledScope {
 public:
  explicit TEventsDisabledScope(TDataConvertView* view) : FView(view) {
    if (FView) FView->DisableEvents();
  }
  ~TEventsDisabledScope() {
    if (FView) FView->EnableEvents();
  }
  TEventsDisabledScope(const TEventsDisabledScope&) = delete;
  TEventsDisabledScope& operator=(const TEventsDisabledScope&) = delete;

 private:
  TDataConvertView* FView;
};
