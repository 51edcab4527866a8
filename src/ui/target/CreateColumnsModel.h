#pragma once
// The columns grid of "Create Table": name, type, default and the three
// marks per row, with the type the source detected for proposed rows.
#include <QAbstractTableModel>
#include <string>
#include <vector>

class TCreateColumnsModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum TColumn { clmName, clmType, clmDefault, clmNotNull, clmPrimaryKey, clmAutoIncrement, kColumnCount };
  struct TRow {
    std::string Name;
    std::string Type;
    std::string Default;
    bool NotNull = false;
    bool PrimaryKey = false;
    bool AutoIncrement = false;
    std::string DetectedType;  // empty for rows the user added
  };

  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  void SetRows(std::vector<TRow> rows);
  const std::vector<TRow>& Rows() const { return FRows; }
  const TRow& Row(int r) const { return FRows[r]; }
  void InsertRow(int at);
  void RemoveRow(int r);
  // Every row gets the type; an empty type brings back the detected ones.
  void ApplyTypeMode(const std::string& type);
  void SetReadOnly(bool readOnly) { FReadOnly = readOnly; }

 private:
  std::vector<TRow> FRows;
  bool FReadOnly = false;
};
