#pragma once
// "Task Scheduler": the tasks of the user's crontab that this program owns,
// with New Task, Run, Delete, Properties and Refresh.
#include <QDialog>
#include <string>
#include <vector>

class TPrompts;
class QAction;
class QLabel;
class QStatusBar;
class QTableView;
class TTaskListModel;

class TTaskListForm : public QDialog {
  Q_OBJECT
 public:
  explicit TTaskListForm(QWidget* parent, TPrompts& prompts);

  // The application "New Task" presets (the batch script of the batch-file dialog).
  void SetPresetApplication(const std::string& application) { FPresetApplication = application; }
  void Refresh();
  void NewTask();
  void RunSelected();
  void DeleteSelected();
  void ShowProperties();

  QTableView* List() const { return FList; }
  TTaskListModel* Model() const { return FModel; }
  QAction* RunAction() const { return FRun; }
  QAction* DeleteAction() const { return FDelete; }
  QAction* PropertiesAction() const { return FProperties; }
  std::vector<int> SelectedRows() const;

 private:
  void UpdateActions();
  void ShowPopup(const QPoint& at);

  TPrompts& FPrompts;
  std::string FPresetApplication;
  TTaskListModel* FModel = nullptr;
  QTableView* FList = nullptr;
  QLabel* FTitle = nullptr;
  QStatusBar* FStatus = nullptr;
  QAction* FNew = nullptr;
  QAction* FRun = nullptr;
  QAction* FDelete = nullptr;
  QAction* FProperties = nullptr;
  QAction* FRefresh = nullptr;
};
