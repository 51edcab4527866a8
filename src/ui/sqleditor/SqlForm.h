#pragma once
// The SQL editor window: an editor over one connection, its result grid and status.
#include <QWidget>
#include <string>

class TSqliteConnection;

class TSqlForm : public QWidget {
  Q_OBJECT
 public:
  explicit TSqlForm(TSqliteConnection* connection, QWidget* parent = nullptr);
  ~TSqlForm() override;

  void SetSqlText(const std::string& sql);
  std::string SqlText() const;
  // Loads a file into the editor and remembers it as the editor's file.
  void LoadFromFile(const std::string& fileName);
  // Runs the selection, or the whole text when nothing is selected.
  void ExecuteSql();
  bool IsRunning() const;
  void StopRunning();
};
