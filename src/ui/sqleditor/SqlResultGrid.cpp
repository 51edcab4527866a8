/*
 * A table view that records what kind of selection the user made (column header, row header, cell
 * or corner button) in FKind and FColumn, apart from the view's own selection model. Copying
 * rebuilds the text from that shape with tab-separated fields and CRLF line ends, and for a column
 * or the whole grid it first has the model fetch every row. FitNumbers widens columns for the
 * numbers in newly inserted rows, and paintEvent emits RowsPainted once after each ExpectRows.
 */
#include "ui/sqleditor/SqlResultGrid.h"

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QStyleOptionViewItem>
#include <algorithm>

#include "ui/sqleditor/SqlResultModel.h"

namespace {
// Clipboard lines end with CR LF.
const QString kLineEnd = QStringLiteral("\r\n");
const QChar kTab = QLatin1Char('\t');
// Wider numbers than this are cut as wide texts are.
constexpr int kNarrowLimit = 200;
}  // namespace

TSqlResultGrid::TSqlResultGrid(QWidget* parent) : QTableView(parent) {
  setObjectName("SqlGrid");
  setSelectionMode(QAbstractItemView::SingleSelection);
  // Editing starts only by double click or the edit key, so a single click selects.
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  setWordWrap(false);
  QPalette p = palette();
  p.setColor(QPalette::Highlight, QColor(0, 0, 255));
  p.setColor(QPalette::HighlightedText, Qt::white);
  setPalette(p);
  verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
  verticalHeader()->setMinimumWidth(30);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Rows are as tall as the text plus 6 pixels; the panel's font chooser keeps the same rule.
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TSqlResultGrid::SelectWholeColumn);
  connect(verticalHeader(), &QHeaderView::sectionClicked, this, &TSqlResultGrid::SelectWholeRow);
  connect(this, &QTableView::clicked, this, [this](const QModelIndex& index) {
    SelectCell(index);
    emit CellClicked(index);
  });
  // The first button child found is taken as the corner button; if there is none, the corner click
  // stays unconnected.
  if (auto* corner = findChild<QAbstractButton*>())
    connect(corner, &QAbstractButton::clicked, this, &TSqlResultGrid::SelectGrid);
}

TSqlResultModel* TSqlResultGrid::ResultModel() const { return qobject_cast<TSqlResultModel*>(model()); }

void TSqlResultGrid::SelectWholeColumn(int column) {
  FKind = TGridSelection::Column;
  FColumn = column;
  // The selection behavior is switched for each kind so that the view highlights a whole column, a
  // whole row or a single item.
  setSelectionBehavior(QAbstractItemView::SelectColumns);
  selectColumn(column);
}

void TSqlResultGrid::SelectWholeRow(int row) {
  FKind = TGridSelection::Row;
  setSelectionBehavior(QAbstractItemView::SelectRows);
  // The current index moves to the clicked row, keeping the current column (0 if none), because
  // Row copies read the record at currentIndex.
  if (model()) setCurrentIndex(model()->index(row, std::max(currentIndex().column(), 0)));
  selectRow(row);
}

void TSqlResultGrid::SelectCell(const QModelIndex& index) {
  if (!index.isValid()) return;
  FKind = TGridSelection::Cell;
  FColumn = index.column();
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setCurrentIndex(index);
}

void TSqlResultGrid::SelectGrid() {
  FKind = TGridSelection::Grid;
  setSelectionBehavior(QAbstractItemView::SelectItems);
  // selectAll selects every item only in a multi-selection mode, so the mode is widened for this
  // call and then set back to single selection.
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  selectAll();
  setSelectionMode(QAbstractItemView::SingleSelection);
}

void TSqlResultGrid::ForgetSelection() {
  FKind = TGridSelection::None;
  FColumn = -1;
  clearSelection();
}

QString TSqlResultGrid::CopyText() const {
  int column = FColumn;
  // The keys may have moved the cell since it was clicked.
  if (FKind == TGridSelection::Cell && currentIndex().isValid()) column = currentIndex().column();
  return CopyText(FKind, column);
}

QString TSqlResultGrid::CopyText(TGridSelection kind, int column) const {
  TSqlResultModel* m = ResultModel();
  if (!m || m->rowCount() == 0 || kind == TGridSelection::None) return {};
  // Row and Cell copies read the current row, which is row 0 when there is no current index.
  const int current = std::max(currentIndex().row(), 0);
  QString text;
  switch (kind) {
    case TGridSelection::Column:
      // A stale or unset column (FColumn is -1 after ForgetSelection) gives an empty text.
      if (column < 0 || column >= m->columnCount()) return {};
      text = m->Title(column) + kLineEnd;
      for (int r = 0; r < m->rowCount(); ++r) text += m->CellText(r, column) + kLineEnd;
      break;
    case TGridSelection::Row:
      // A row is copied as one line with no title line and no line end; fields are joined by tabs.
      for (int c = 0; c < m->columnCount(); ++c) text += (c ? QString(kTab) : QString()) + m->CellText(current, c);
      break;
    case TGridSelection::Cell:
      if (column < 0 || column >= m->columnCount()) return {};
      text = m->CellText(current, column);
      break;
    case TGridSelection::Grid:
      // A title line, then one line per fetched row, each ending in CR LF; columns a, b with one
      // row 1, 2 give "a\tb\r\n1\t2\r\n".
      for (int c = 0; c < m->columnCount(); ++c) text += (c ? QString(kTab) : QString()) + m->Title(c);
      text += kLineEnd;
      for (int r = 0; r < m->rowCount(); ++r) {
        for (int c = 0; c < m->columnCount(); ++c) text += (c ? QString(kTab) : QString()) + m->CellText(r, c);
        text += kLineEnd;
      }
      break;
    case TGridSelection::None:
      break;
  }
  return text;
}

void TSqlResultGrid::Copy() {
  TSqlResultModel* m = ResultModel();
  if (!m) return;
  // Kind and column are captured now because the fetch callback may run after the user has changed
  // the selection.
  const TGridSelection kind = FKind;
  int column = FColumn;
  if (kind == TGridSelection::Cell && currentIndex().isValid()) column = currentIndex().column();
  const auto toClipboard = [this, kind, column] {
    const QString text = CopyText(kind, column);
    // An empty text leaves the clipboard as it was.
    if (!text.isEmpty()) QApplication::clipboard()->setText(text);
  };
  // Every record, not only the fetched ones.
  if (kind == TGridSelection::Column || kind == TGridSelection::Grid)
    m->FetchAll(toClipboard);
  else
    toClipboard();
}

void TSqlResultGrid::Paste() {
  const QModelIndex index = currentIndex();
  if (!index.isValid() || !model()) return;
  // The model decides whether the field takes the value; when it is not editable, setData returns
  // false and nothing changes.
  model()->setData(index, QApplication::clipboard()->text(), Qt::EditRole);
}

void TSqlResultGrid::NarrowColumns(int limit) {
  // model() is checked on each pass, so a grid without a model does nothing.
  for (int c = 0; model() && c < model()->columnCount(); ++c)
    if (columnWidth(c) > limit) setColumnWidth(c, limit);
}

void TSqlResultGrid::FitNumbers(int first, int last) {
  TSqlResultModel* m = ResultModel();
  // An empty range, as given by rowsInserted with no rows, does nothing.
  if (!m || first > last) return;
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  for (int c = 0; c < m->columnCount(); ++c) {
    int widest = -1;
    std::size_t length = 0;
    for (int r = first; r <= last; ++r) {
      const TSqliteCell& cell = m->Cell(r, c);
      // Only integer and float cells count, and the one with the longest stored text stands for
      // the widest in each column.
      if ((cell.Kind == TSqliteCell::Integer || cell.Kind == TSqliteCell::Float) && cell.Data.size() > length) {
        length = cell.Data.size();
        widest = r;
      }
    }
    // A column with no numbers in the range keeps its width.
    if (widest < 0) continue;
    const QModelIndex index = m->index(widest, c);
    // As resizeColumnsToContents measures: the grid line takes a pixel.
    const int hint = itemDelegateForIndex(index)->sizeHint(option, index).width() + (showGrid() ? 1 : 0);
    // Capped at kNarrowLimit, and applied only when wider, so a column is never narrowed here.
    const int width = std::min(hint, kNarrowLimit);
    if (width > columnWidth(c)) setColumnWidth(c, width);
  }
}

void TSqlResultGrid::paintEvent(QPaintEvent* event) {
  QTableView::paintEvent(event);
  // FRowsPainted stays set after the first paint with rows, so the signal comes once until
  // ExpectRows clears it.
  if (FRowsPainted || !model() || model()->rowCount() == 0) return;
  FRowsPainted = true;
  emit RowsPainted();
}
