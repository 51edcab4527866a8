/*
 * Turns a list of TCronTask into six text cells per row when SetTasks is called, so data() only
 * looks up stored strings. Each SetTasks call is a full model reset. The displayed times and
 * statuses reflect the now that was passed in, until the next call.
 */
#include "ui/tasks/TaskListModel.h"

#include <QDateTime>
#include <QFileIconProvider>
#include <QFileInfo>

namespace {
const char* const kColumns[] = {"Name", "Schedule", "Next Run Time", "Last Run Time", "Status", "Creator"};
}

// Seconds since the epoch are shown in local time as year-month-day hour:minute; an empty value
// gives "Never".
QString TTaskListModel::RunTimeText(const std::optional<std::time_t>& when) {
  if (!when) return "Never";
  return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(*when)).toString("yyyy-MM-dd HH:mm");
}

void TTaskListModel::SetTasks(const std::vector<TCronTask>& tasks, std::time_t now) {
  beginResetModel();
  FRows.clear();
  for (const TCronTask& task : tasks) {
    const TTaskRunInfo run = ReadTaskRunInfo(task);
    TRow row{task, {}};
    row.Cells[0] = QString::fromStdString(task.Name);
    row.Cells[1] = QString::fromStdString(task.Trigger.ScheduleText());
    // A boot trigger has no clock time and a disabled task never runs, so neither asks NextRun; an
    // empty NextRun result also reads "Never".
    row.Cells[2] = task.Trigger.Kind == TTriggerKind::Boot ? QString("At system startup")
                   : task.Enabled                          ? RunTimeText(task.Trigger.NextRun(now))
                                                           : QString("Never");
    row.Cells[3] = RunTimeText(run.LastRun);
    row.Cells[4] = QString::fromStdString(TaskStatusText(task, run, now));
    row.Cells[5] = QString::fromStdString(task.Creator);
    FRows.push_back(std::move(row));
  }
  endResetModel();
}

int TTaskListModel::rowCount(const QModelIndex& parent) const {
  // A flat table: no item has children.
  return parent.isValid() ? 0 : static_cast<int>(FRows.size());
}

int TTaskListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 6; }

QVariant TTaskListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const TRow& row = FRows[static_cast<std::size_t>(index.row())];
  // The tool tip repeats the cell text, so a schedule cut short by the column width can still be
  // read in full.
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return row.Cells[index.column()];
  if (role == Qt::DecorationRole && index.column() == 0) {
    // Created once and shared by every call; the icon is taken from the task's application file.
    static QFileIconProvider icons;
    return icons.icon(QFileInfo(QString::fromStdString(row.Task.Application)));
  }
  return {};
}

QVariant TTaskListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 6) return kColumns[section];
  return {};
}
