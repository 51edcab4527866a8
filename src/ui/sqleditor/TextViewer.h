#pragma once
// The "Text" window: a long text or a blob's bytes of a grid cell, read-only.
#include <QWidget>
#include <string>

class QsciScintilla;

class TTextViewer : public QWidget {
  Q_OBJECT
 public:
  explicit TTextViewer(QWidget* parent = nullptr);
  void ShowText(const QString& text);
  // Upper-case hexadecimal, two digits per byte, 32 bytes a line.
  void ShowBytes(const std::string& bytes);
  QString Text() const;

 private:
  QsciScintilla* FMemo;
};
