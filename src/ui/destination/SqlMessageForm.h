#pragma once
// "Sql Message": the outcome of a statement with the statement itself.
#include <QDialog>
#include <string>

class QLabel;
class QsciScintilla;

class TSqlMessageForm : public QDialog {
  Q_OBJECT
 public:
  TSqlMessageForm(const std::string& message, const std::string& sql, QWidget* parent = nullptr);

  QString Message() const;
  QString SqlText() const;

 private:
  QLabel* FMessage;
  QsciScintilla* FSql;
};
