/*
 * Keyboard helpers built on event filters and the focus chain: FocusFirstField walks the Tab order
 * for the first input control, OnKey and EscapeClosesDialog install filter objects parented to the
 * widget, so they are deleted with it, and CloseOnEscape adds a window-wide Esc shortcut.
 */
#include "ui/widgets/Keyboard.h"

#include <Qsci/qsciscintilla.h>

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QShortcut>
#include <QTextEdit>

namespace {

// Counts only a control that Tab could reach: shown within its window, enabled, and with a tab
// focus policy.
bool Reachable(const QWidget* w) {
  return w->isVisibleTo(w->window()) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
}

bool TakesInput(const QWidget* w) {
  if (auto* edit = qobject_cast<const QLineEdit*>(w)) return !edit->isReadOnly();
  if (auto* sci = qobject_cast<const QsciScintilla*>(w)) return !sci->isReadOnly();
  if (auto* text = qobject_cast<const QPlainTextEdit*>(w)) return !text->isReadOnly();
  if (auto* text = qobject_cast<const QTextEdit*>(w)) return !text->isReadOnly();
  return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QCheckBox*>(w) ||
         qobject_cast<const QRadioButton*>(w);
}

class TKeyFilter : public QObject {
 public:
  TKeyFilter(QWidget* widget, int key, std::function<bool()> handler)
      : QObject(widget), FKey(key), FHandler(std::move(handler)) {}

  // The key is claimed in two steps: on ShortcutOverride it is accepted so that no shortcut fires
  // and a KeyPress follows; on the KeyPress the handler decides. The keypad modifier is ignored,
  // so keypad keys match too.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != FKey || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    if (event->type() == QEvent::ShortcutOverride) {
      // Claim the key so that it arrives here as a key press.
      if (FInside) return false;
      event->accept();
      return true;
    }
    FInside = true;
    const bool taken = FHandler();
    FInside = false;
    return taken;
  }

 private:
  int FKey;
  std::function<bool()> FHandler;
  bool FInside = false;
};

class TDialogEscape : public QObject {
 public:
  explicit TDialogEscape(QWidget* view) : QObject(view), FView(view) {}

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier) return false;
    // The view's top-level window decides: reject() closes a dialog as a cancel; in any other
    // window the view keeps the key.
    auto* dialog = qobject_cast<QDialog*>(FView->window());
    if (!dialog) return false;
    dialog->reject();
    return true;
  }

 private:
  QWidget* FView;
};

}  // namespace

QWidget* FocusFirstField(QWidget* root) {
  if (!root) return nullptr;
  QWidget* fallback = nullptr;
  // The focus chain is the order Tab walks.
  QWidget* w = root;
  // The guard caps the walk at 100000 steps in case the chain never leads back to root.
  int guard = 100000;
  do {
    w = w->nextInFocusChain();
    if (w != root && root->isAncestorOf(w) && Reachable(w)) {
      if (TakesInput(w)) {
        w->setFocus(Qt::TabFocusReason);
        return w;
      }
      // The first reachable control that takes no input is kept in case no input control follows.
      if (!fallback) fallback = w;
    }
  } while (w != root && --guard > 0);
  if (fallback) fallback->setFocus(Qt::TabFocusReason);
  return fallback;
}

void OnKey(QWidget* widget, int key, std::function<bool()> handler) {
  widget->installEventFilter(new TKeyFilter(widget, key, std::move(handler)));
}

void CloseOnEscape(QWidget* window) {
  auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), window);
  shortcut->setContext(Qt::WindowShortcut);
  QObject::connect(shortcut, &QShortcut::activated, window, &QWidget::close);
}

void EscapeClosesDialog(QWidget* view) { view->installEventFilter(new TDialogEscape(view)); }
