#pragma once
// The rows of a preview grid: column names and up to a few rows of text.
// Row numbers show in the vertical header.
#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

class TPreviewTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  using QAbstractTableModel::QAbstractTableModel;

  void SetData(QStringList headers, std::vector<QStringList> rows);
  void Clear() { SetData({}, {}); }
  const QStringList& Headers() const { return FHeaders; }
  const std::vector<QStringList>& Rows() const { return FRows; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  QStringList FHeaders;
  std::vector<QStringList> FRows;
};
