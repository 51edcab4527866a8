#include "ui/wizard/DataConvertView.h"

#include <QApplication>

#include "ui/common/Prompts.h"

void TDataConvertView::RegisterEvent(QObject* control, const std::string& eventName) {
  if (!control) return;
  FEvents.push_back({control->objectName().toStdString() + "." + eventName, control});
}

void TDataConvertView::DisableEvents() {
  if (FEventsDisabled) return;
  FSaved.clear();
  for (const auto& e : FEvents) FSaved.emplace(e.Key, e.Control->blockSignals(true));
  FEventsDisabled = true;
}

void TDataConvertView::EnableEvents() {
  if (!FEventsDisabled) return;
  // Backwards, so a control registered for two events ends as it was.
  for (auto e_it = FEvents.rbegin(); e_it != FEvents.rend(); ++e_it) {
    const auto& e = *e_it;
    auto it = FSaved.find(e.Key);
    e.Control->blockSignals(it != FSaved.end() ? it->second : false);
    if (it != FSaved.end()) FSaved.erase(it);
  }
  FEventsDisabled = false;
}

void TDataConvertView::DoChange(QObject* sender) {
  if (!FOnChange) return;
  // Called from signal handlers: an error must not cross Qt's event loop.
  try {
    FOnChange(sender);
  } catch (const std::exception& e) {
    FPrompts.Error(QApplication::activeWindow(), e.what());
  }
}
