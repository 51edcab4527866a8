#pragma once
// A file name box with a browse button: the session, log and script boxes
// of the session dialogs and the Summary page.
#include <QString>
#include <QWidget>

class QLineEdit;
class QToolButton;

class TFileBox : public QWidget {
  Q_OBJECT

 public:
  // filter: "Description (*.ext)"; defaultExt without the dot.
  TFileBox(const QString& objectName, const QString& filter, const QString& defaultExt, QWidget* parent = nullptr);

  QString text() const;
  void setText(const QString& text);
  // Only the browse button changes the name.
  void setTypingAllowed(bool allowed);
  QLineEdit* Edit() const { return FEdit; }
  QToolButton* BrowseButton() const { return FBrowse; }

 signals:
  void textChanged(const QString& text);

 private:
  void Browse();

  QLineEdit* FEdit;
  QToolButton* FBrowse;
  QString FFilter;
  QString FDefaultExt;
};
