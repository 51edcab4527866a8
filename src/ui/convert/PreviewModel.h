#pragma once
// The preview grid's rows: column 0 numbers the sample rows, column c + 1
// holds source column c under the destination column it is mapped to.
#include <QAbstractTableModel>
#include <string>
#include <vector>

#include "engine/SampleRows.h"

class TPreviewModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  using QAbstractTableModel::QAbstractTableModel;

  // Source column count and sample rows.
  void SetRows(int sourceColumns, const TSampleRows& rows);
  // Header of each source column (empty for an unmapped one).
  void SetHeaders(const std::vector<std::string>& headers);
  int SourceColumnCount() const { return FColumns; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  int FColumns = 0;
  TSampleRows FRows;
  std::vector<QString> FHeaders;
};
