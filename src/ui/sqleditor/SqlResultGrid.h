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
  // The selection as text; empty when nothing is selected or there are no rows.
  QString CopyText();
  // To the clipboard, unless there is nothing to copy.
  void Copy();
  // The clipboard's text into the selected field of the current record.
  void Paste();
  // Narrows every column wider than the limit.
  void NarrowColumns(int limit = 200);
  // RowsPainted comes once more, after the next paint that shows rows.
  void ExpectRows() { FRowsPainted = false; }

 signals:
  // A cell was clicked (the text viewer listens).
  void CellClicked(const QModelIndex& index);
  void RowsPainted();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TGridSelection FKind = TGridSelection::None;
  int FColumn = -1;
  bool FRowsPainted = false;
};
