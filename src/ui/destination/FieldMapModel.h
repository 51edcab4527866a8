#pragma once
// The columns map grid: Include, File Column, Table Field, Date/Number
// Format and NULLIF over the map's rows.
#include <QAbstractTableModel>
#include <QStringList>
#include <functional>

#include "ui/destination/FieldMapRows.h"

class TFieldMapModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum TColumn { clmInclude, clmFileData, clmFieldName, clmDataFormat, clmNullIf, kColumnCount };

  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // A Table Field set here is the user's pick: it raises TableFieldPicked.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  const TFieldMapRows& Map() const { return FMap; }
  // Changes made in code, shown as one reset of the grid.
  void Edit(const std::function<void(TFieldMapRows&)>& change);
  void SetFormats(const QStringList& formats) { FFormats = formats; }
  const QStringList& Formats() const { return FFormats; }
  QStringList FieldNames() const;

 signals:
  void TableFieldPicked(int row, const QString& name);

 private:
  TFieldMapRows FMap;
  QStringList FFormats;
};
