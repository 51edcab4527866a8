#pragma once
// Keyboard conveniences shared by the windows: the first field to type
// into, keys an editor would otherwise swallow, Esc on plain windows.
#include <functional>

class QWidget;

// Focuses the first visible, enabled control under root that takes input
// (edits, lists, combo and check boxes, grids); without one, the first
// control that takes focus. Returns the control focused, or none.
QWidget* FocusFirstField(QWidget* root);

// Runs handler when key (without modifiers) reaches widget; the handler
// says whether it took the key. Keys taken here are claimed before
// shortcuts and before the widget's own key handling.
void OnKey(QWidget* widget, int key, std::function<bool()> handler);

// Esc closes window (a plain window; dialogs close on Esc by themselves).
void CloseOnEscape(QWidget* window);

// Esc in a view to read (which would take it for itself) closes the dialog
// the view stands in; elsewhere the view keeps the key.
void EscapeClosesDialog(QWidget* view);
