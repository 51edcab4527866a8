#pragma once
// "Database Information": the kind and version of each open database.
#include <QDialog>
#include <string>

class QsciScintilla;

class TDBInfoDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TDBInfoDlg(QWidget* parent = nullptr);
  // "[Source DB]" / "[Target DB]" blocks for the non-empty texts, each followed by an empty line.
  void ShowInfo(const std::string& sourceInfo, const std::string& destInfo);
  std::string Text() const;
  void CopyText() const;

 private:
  QsciScintilla* FMemo;
};

// The blocks as the memo shows them.
std::string DBInfoText(const std::string& sourceInfo, const std::string& destInfo);
