#pragma once
// What the SQL editor asks the user, behind one seam so that tests answer
// without dialogs.
#include <QFont>
#include <QString>
#include <optional>

class QWidget;

class TSqlFormPrompts {
 public:
  virtual ~TSqlFormPrompts() = default;
  // The "Set Value" box; nothing when cancelled.
  virtual std::optional<QString> MacroValue(QWidget* parent, const QString& name) = 0;
  // Empty when cancelled.
  virtual QString OpenFileName(QWidget* parent) = 0;
  virtual QString SaveFileName(QWidget* parent) = 0;
  virtual void Message(QWidget* parent, const QString& text) = 0;
  virtual std::optional<QFont> ChooseFont(QWidget* parent, const QFont& current) = 0;
};

// The dialogs of the desktop.
class TSqlFormDialogs : public TSqlFormPrompts {
 public:
  std::optional<QString> MacroValue(QWidget* parent, const QString& name) override;
  QString OpenFileName(QWidget* parent) override;
  QString SaveFileName(QWidget* parent) override;
  void Message(QWidget* parent, const QString& text) override;
  std::optional<QFont> ChooseFont(QWidget* parent, const QFont& current) override;
};
