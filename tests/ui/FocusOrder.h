#pragma once
// Tab's order through a window, checked against the order the controls
// stand in (rows from top to bottom, left to right within a row).
#include <QWidget>
#include <string>
#include <vector>

// The controls Tab reaches in window, in Tab's order (as Qt walks it).
inline std::vector<QWidget*> TabChain(QWidget* window) {
  std::vector<QWidget*> chain;
  QWidget* w = window;
  for (int guard = 0; guard < 10000; ++guard) {
    w = w->nextInFocusChain();
    if (w == window) break;
    if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window) && w->isEnabled() && !w->focusProxy())
      chain.push_back(w);
  }
  return chain;
}

// a stands before b when a's row is higher, or on the same row more to the left.
inline bool StandsBefore(QWidget* window, QWidget* a, QWidget* b) {
  const QRect ra(a->mapTo(window, QPoint(0, 0)), a->size());
  const QRect rb(b->mapTo(window, QPoint(0, 0)), b->size());
  const bool sameRow = ra.top() < rb.bottom() && rb.top() < ra.bottom() &&
                       std::abs(ra.center().y() - rb.center().y()) < std::min(ra.height(), rb.height());
  if (sameRow) return ra.left() < rb.left();
  return ra.center().y() < rb.center().y();
}

// Every place where Tab goes back up or left, besides the one wrap from
// the last control to the first; empty when Tab follows the window.
inline std::string TabOrderFaults(QWidget* window) {
  const std::vector<QWidget*> chain = TabChain(window);
  std::string faults, all;
  int backwards = 0;
  for (size_t i = 0; i < chain.size(); ++i) {
    QWidget* a = chain[i];
    QWidget* b = chain[(i + 1) % chain.size()];
    all += a->objectName().toStdString() + "(" + a->metaObject()->className() + ") ";
    if (chain.size() > 1 && StandsBefore(window, b, a)) {
      ++backwards;
      faults += a->objectName().toStdString() + " -> " + b->objectName().toStdString() + "; ";
    }
  }
  return backwards <= 1 ? std::string() : faults + " chain: " + all;
}
