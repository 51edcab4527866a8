#pragma once
// A read-only plain-text memo (information and log windows) on the shared code view.
class QWidget;
class QsciScintilla;

QsciScintilla* NewReadOnlyMemo(QWidget* parent, bool lineNumbers);
