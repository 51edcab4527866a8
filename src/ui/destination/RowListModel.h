/*
 * A generic table model over a vector of TRow values. Each column is a TField that holds a header
 * and a pointer to either a string member or a bool member of TRow. Text columns show and edit
 * through DisplayRole and EditRole, while check columns use CheckStateRole only. SetRows,
 * InsertRow and RemoveRow wrap each change to the vector in the matching begin/end notifications,
 * so attached views stay in step.
 */
#pragma once
// A grid over a list of plain rows, as the "Create Table" dialog edits its
// columns and indexes: one field of the row per column, a text or a check
// mark; rows inserted and removed by the dialog's buttons.
#include <QAbstractTableModel>
#include <string>
#include <utility>
#include <vector>

template <class TRow>
class TRowListModel : public QAbstractTableModel {
 public:
  // data, setData and flags test Check first, so a field whose Check is non-null is a check column
  // and its Text is not read.
  struct TField {
    const char* Header;
    std::string TRow::*Text;  // a text column, or
    bool TRow::*Check;        // a check mark
  };

  TRowListModel(std::vector<TField> fields, QObject* parent)
      : QAbstractTableModel(parent), FFields(std::move(fields)) {}

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(FRows.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(FFields.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const TRow& row = FRows[index.row()];
    const TField& field = FFields[index.column()];
    if (field.Check)
      return role == Qt::CheckStateRole ? QVariant(row.*field.Check ? Qt::Checked : Qt::Unchecked) : QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    return QString::fromStdString(row.*field.Text);
  }
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (!index.isValid()) return false;
    TRow& row = FRows[index.row()];
    const TField& field = FFields[index.column()];
    // last widens the dataChanged range when a check changes other columns; for example, a check
    // in column 2 whose CheckChanged returns 4 makes the signal cover columns 2 through 4 of that
    // row.
    int last = index.column();
    if (field.Check) {
      if (role != Qt::CheckStateRole) return false;
      row.*field.Check = value.toInt() == Qt::Checked;
      last = CheckChanged(row, index.column());
    } else {
      if (role != Qt::EditRole) return false;
      row.*field.Text = value.toString().toStdString();
    }
    emit dataChanged(index, this->index(index.row(), last));
    return true;
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return Qt::NoItemFlags;
    const Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Read-only keeps cells enabled and selectable, but neither checkable nor editable.
    if (FReadOnly) return f;
    return f | (FFields[index.column()].Check ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole) return {};
    // Row headers number the rows from 1.
    if (orientation == Qt::Vertical) return section + 1;
    return section >= 0 && section < columnCount() ? QVariant(FFields[section].Header) : QVariant();
  }

  void SetRows(std::vector<TRow> rows) {
    beginResetModel();
    FRows = std::move(rows);
    endResetModel();
  }
  const std::vector<TRow>& Rows() const { return FRows; }
  const TRow& Row(int r) const { return FRows[r]; }
  void InsertRow(int at) {
    beginInsertRows({}, at, at);
    FRows.insert(FRows.begin() + at, TRow());
    endInsertRows();
  }
  void RemoveRow(int r) {
    beginRemoveRows({}, r, r);
    FRows.erase(FRows.begin() + r);
    endRemoveRows();
  }
  void SetReadOnly(bool readOnly) { FReadOnly = readOnly; }

 protected:
  // A check mark of row changed; the last column that changed with it.
  virtual int CheckChanged(TRow& /*row*/, int column) { return column; }

  std::vector<TRow> FRows;

 private:
  std::vector<TField> FFields;
  bool FReadOnly = false;
};
