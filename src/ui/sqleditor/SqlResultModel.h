#pragma once
// The rows of the editor's query as a table model that grows on demand: the
// view asks for more as it scrolls and the worker fetches them, a few rows
// at a time; every row (Last, copying a column) comes in portions.
#include <QAbstractTableModel>
#include <functional>
#include <string>
#include <vector>

#include "sqlite/SqliteCursor.h"

class TSqlResultModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit TSqlResultModel(QObject* parent = nullptr);
  ~TSqlResultModel() override;

  void Reset(std::vector<TSqliteColumn> columns, std::vector<TSqliteRow> rows, bool atEnd, std::string editTable);
  void Clear();
  void AppendRows(std::vector<TSqliteRow> rows, bool atEnd);
  // Asks for more rows; the answer comes through AppendRows.
  void SetFetcher(std::function<void()> fetcher) { FFetcher = std::move(fetcher); }
  // Starts fetching every remaining row; the rows come through AppendRows,
  // and FetchAllEnded says when it is over.
  void SetFetchAll(std::function<void()> fetchAll) { FFetchAll = std::move(fetchAll); }
  // Writes one value back; returns the error text, empty on success.
  using TCellWriter = std::function<std::string(const std::string& table, const std::string& column, std::int64_t rowId,
                                                const TSqliteCell& value)>;
  void SetCellWriter(TCellWriter writer) { FWriter = std::move(writer); }
  // Fetches every row that is not here yet, then runs then (at once when
  // every row is here; never when the fetch was stopped or failed).
  void FetchAll(std::function<void()> then = {});
  void FetchAllEnded(bool atEnd);
  bool FetchingAll() const { return FFetchingAll; }

  bool AtEnd() const { return FAtEnd; }
  bool Editable() const { return !FEditTable.empty(); }
  const std::string& LastError() const { return FLastError; }
  const TSqliteColumn& Column(int column) const { return FColumns[column]; }
  const TSqliteCell& Cell(int row, int column) const { return FRows[row].Cells[column]; }
  // The whole value as text; a blob as upper-case hexadecimal.
  QString CellText(int row, int column) const;
  QString Title(int column) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  bool canFetchMore(const QModelIndex& parent = {}) const override;
  void fetchMore(const QModelIndex& parent = {}) override;

 private:
  std::vector<TSqliteColumn> FColumns;
  std::vector<TSqliteRow> FRows;
  bool FAtEnd = true;
  bool FFetching = false;
  bool FFetchingAll = false;
  std::vector<std::function<void()>> FAfterAll;
  std::string FEditTable;
  std::string FLastError;
  std::function<void()> FFetcher;
  std::function<void()> FFetchAll;
  TCellWriter FWriter;
};

// Frees the rows and gives the memory they held back to the system.
void ReleaseRows(std::vector<TSqliteRow>& rows);

QString HexOf(const std::string& bytes);
