#pragma once
// The editor's result grid: record numbers, a selection by column, row, cell
// or the whole grid, and copying what is selected in that shape.
#include <QTableView>

class TSqlResultModel;

enum class TGridSelection { None, Column, Row, Cell, Grid };

class TSqlResultGrid : public QTableView {
  Q_OBJECT
 public:
  explicit TSqlResultGrid(QWidget* parent = nullptr);

  TSqlResultModel* ResultModel() const;
  TGridSelection SelectionKind() const { return FKind; }
  void SelectWholeColumn(int column);
  void SelectWholeRow(int row);
  void SelectCell(const QModelIndex& index);
  void SelectGrid();
  void ForgetSelection();
  // The selection as text, of the rows fetched so far; empty when nothing
  // is selected or there are no rows.
  QString CopyText() const;
  // To the clipboard, unless there is nothing to copy. A column or the
  // whole grid is copied with every row: after the rest has been fetched.
  void Copy();
  // The clipboard's text into the selected field of the current record.
  void Paste();
  // Narrows every column wider than the limit.
  void NarrowColumns(int limit = 200);
  // RowsPainted comes once more, after the next paint that shows rows.
  void ExpectRows() { FRowsPainted = false; }
  // Widens columns to the numbers in the rows given (fetched later than
  // the rows the widths were measured on), so no number shows cut.
  void FitNumbers(int first, int last);

 signals:
  // A cell was clicked (the text viewer listens).
  void CellClicked(const QModelIndex& index);
  void RowsPainted();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString CopyText(TGridSelection kind, int column) const;
  TGridSelection FKind = TGridSelection::None;
  int FColumn = -1;
  bool FRowsPainted = false;
};
