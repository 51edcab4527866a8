#pragma once
// A file shown read-only with the highlighting of its extension; the
// caption is the file's full path. Nothing typed into it is saved.
#include <QDialog>
#include <string>

class QsciScintilla;

class TFileViewerForm : public QDialog {
  Q_OBJECT
 public:
  explicit TFileViewerForm(const std::string& fileName, QWidget* parent = nullptr);

  QsciScintilla* Editor() const { return FEditor; }

 private:
  QsciScintilla* FEditor;
};
