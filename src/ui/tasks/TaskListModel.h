#pragma once
// The rows of the "Task Scheduler" list: one per task of the crontab.
#include <QAbstractTableModel>
#include <ctime>
#include <vector>

#include "periphery/CronTask.h"

class TTaskListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  using QAbstractTableModel::QAbstractTableModel;

  void SetTasks(const std::vector<TCronTask>& tasks, std::time_t now);
  const TCronTask& TaskAt(int row) const { return FRows[static_cast<std::size_t>(row)].Task; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // Date-time text of a run, "Never" when there is none.
  static QString RunTimeText(const std::optional<std::time_t>& when);

 private:
  struct TRow {
    TCronTask Task;
    QString Cells[6];
  };
  std::vector<TRow> FRows;
};
