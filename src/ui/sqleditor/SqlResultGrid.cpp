#include "ui/sqleditor/SqlResultGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>

#include "ui/sqleditor/SqlResultModel.h"

namespace {
const QString kLineEnd = QStringLiteral("\r\n");
const QChar kTab = QLatin1Char('\t');
}  // namespace

TSqlResultGrid::TSqlResultGrid(QWidget* parent) : QTableView(parent) {
  setObjectName("SqlGrid");
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  setWordWrap(false);
  QPalette p = palette();
  p.setColor(QPalette::Highlight, QColor(0, 0, 255));
  p.setColor(QPalette::HighlightedText, Qt::white);
  setPalette(p);
  verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
  verticalHeader()->setMinimumWidth(30);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TSqlResultGrid::SelectWholeColumn);
  connect(verticalHeader(), &QHeaderView::sectionClicked, this, &TSqlResultGrid::SelectWholeRow);
  connect(this, &QTableView::clicked, this, [this](const QModelIndex& index) {
    SelectCell(index);
    emit CellClicked(index);
  });
  if (auto* corner = findChild<QAbstractButton*>())
    connect(corner, &QAbstractButton::clicked, this, &TSqlResultGrid::SelectGrid);
}

TSqlResultModel* TSqlResultGrid::ResultModel() const { return qobject_cast<TSqlResultModel*>(model()); }

void TSqlResultGrid::SelectWholeColumn(int column) {
  FKind = TGridSelection::Column;
  FColumn = column;
  setSelectionBehavior(QAbstractItemView::SelectColumns);
  selectColumn(column);
}

void TSqlResultGrid::SelectWholeRow(int row) {
  FKind = TGridSelection::Row;
  setSelectionBehavior(QAbstractItemView::SelectRows);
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
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  selectAll();
  setSelectionMode(QAbstractItemView::SingleSelection);
}

void TSqlResultGrid::ForgetSelection() {
  FKind = TGridSelection::None;
  FColumn = -1;
  clearSelection();
}

QString TSqlResultGrid::CopyText() {
  TSqlResultModel* m = ResultModel();
  if (!m || m->rowCount() == 0 || FKind == TGridSelection::None) return {};
  const int current = std::max(currentIndex().row(), 0);
  QString text;
  switch (FKind) {
    case TGridSelection::Column:
      if (FColumn < 0 || FColumn >= m->columnCount()) return {};
      // Every record, not only the fetched ones.
      m->FetchAll();
      text = m->Title(FColumn) + kLineEnd;
      for (int r = 0; r < m->rowCount(); ++r) text += m->CellText(r, FColumn) + kLineEnd;
      break;
    case TGridSelection::Row:
      for (int c = 0; c < m->columnCount(); ++c) text += (c ? QString(kTab) : QString()) + m->CellText(current, c);
      break;
    case TGridSelection::Cell:
      // The keys may have moved the cell since it was clicked.
      if (currentIndex().isValid()) FColumn = currentIndex().column();
      if (FColumn < 0 || FColumn >= m->columnCount()) return {};
      text = m->CellText(current, FColumn);
      break;
    case TGridSelection::Grid:
      m->FetchAll();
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
  const QString text = CopyText();
  if (!text.isEmpty()) QApplication::clipboard()->setText(text);
}

void TSqlResultGrid::Paste() {
  const QModelIndex index = currentIndex();
  if (!index.isValid() || !model()) return;
  model()->setData(index, QApplication::clipboard()->text(), Qt::EditRole);
}

void TSqlResultGrid::NarrowColumns(int limit) {
  for (int c = 0; model() && c < model()->columnCount(); ++c)
    if (columnWidth(c) > limit) setColumnWidth(c, limit);
}

void TSqlResultGrid::paintEvent(QPaintEvent* event) {
  QTableView::paintEvent(event);
  if (FRowsPainted || !model() || model()->rowCount() == 0) return;
  FRowsPainted = true;
  emit RowsPainted();
}
