#pragma once
// The SQL editor's windows in a fixed, realistic state for the screenshots
// (an example database in a temporary folder; needs a QApplication).
#include <QWidget>
#include <memory>

std::unique_ptr<QWidget> SqlEditorWithRowsShot();
std::unique_ptr<QWidget> SqlEditorWithErrorShot();
std::unique_ptr<QWidget> SqlTextViewerShot();
