#pragma once
// "Log": the debug memory log as it stands when the window opens.
#include <QDialog>
#include <string>

class QsciScintilla;

class TShowLogDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TShowLogDlg(QWidget* parent = nullptr);
  std::string Text() const;

 private:
  QsciScintilla* FMemo;
};
