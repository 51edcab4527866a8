/*
 * A Qt table model over a plain vector of rows: views read and edit it through the standard
 * overrides, and its owner fills it with SetRows and reads it back with Rows.
 */
#pragma once
// The indexes grid of "Create Table": name, columns text and kind.
#include <QAbstractTableModel>
#include <string>
#include <vector>

class TCreateIndexesModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  // kColumnCount comes last so that its value is the number of columns, 3.
  enum TColumn { clmName, clmColumns, clmKind, kColumnCount };
  struct TRow {
    std::string Name;
    std::string Columns;
    std::string Kind = "NON_UNIQUE";  // or "UNIQUE"
  };

  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  void SetRows(std::vector<TRow> rows);
  // Refers to the model's own storage, so later inserts or a SetRows can make it stale.
  const std::vector<TRow>& Rows() const { return FRows; }
  void InsertRow(int at);
  void RemoveRow(int r);
  // Only flags look at this; setData still writes when it is called directly.
  void SetReadOnly(bool readOnly) { FReadOnly = readOnly; }

 private:
  std::vector<TRow> FRows;
  bool FReadOnly = false;
};
