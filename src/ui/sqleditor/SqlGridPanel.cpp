/*
 * Builds the result side: a navigator toolbar above a TSqlResultGrid and its TSqlResultModel, plus
 * the grid's context menu. Every move goes through MoveTo, which clamps to the rows loaded so far;
 * Last first asks the model to fetch everything and moves only in the callback the model runs when
 * all rows are in. Fonts come from the chooser given to SetFontChooser, and a refused paste
 * surfaces through the Message signal.
 */
#include "ui/sqleditor/SqlGridPanel.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/sqleditor/SqlResultGrid.h"
#include "ui/sqleditor/SqlResultModel.h"

TSqlGridPanel::TSqlGridPanel(QWidget* parent) : QWidget(parent) {
  setObjectName("pnlGrid");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* navigator = new QToolBar(this);
  navigator->setObjectName("dbnvgr1");
  navigator->setIconSize(QSize(16, 16));
  layout->addWidget(navigator);
  FGrid = new TSqlResultGrid(this);
  // The model's parent is the grid, so the model goes when the grid goes.
  FModel = new TSqlResultModel(FGrid);
  FGrid->setModel(FModel);
  // A new portion may hold wider numbers than the rows first measured, so each insert widens
  // columns for just the inserted range.
  connect(FModel, &QAbstractItemModel::rowsInserted, FGrid,
          [this](const QModelIndex&, int first, int last) { FGrid->FitNumbers(first, last); });
  layout->addWidget(FGrid, 1);

  QStyle* s = style();
  connect(navigator->addAction(s->standardIcon(QStyle::SP_MediaSkipBackward), "First"), &QAction::triggered, this,
          [this] { MoveTo(0); });
  connect(navigator->addAction(s->standardIcon(QStyle::SP_MediaSeekBackward), "Prior"), &QAction::triggered, this,
          [this] { MoveTo(FGrid->currentIndex().row() - 1); });
  connect(navigator->addAction(s->standardIcon(QStyle::SP_MediaSeekForward), "Next"), &QAction::triggered, this,
          [this] { MoveTo(FGrid->currentIndex().row() + 1); });
  connect(navigator->addAction(s->standardIcon(QStyle::SP_MediaSkipForward), "Last"), &QAction::triggered, this,
          &TSqlGridPanel::MoveToLast);

  FGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* menu = new QMenu(FGrid);
  menu->setToolTipsVisible(true);
  connect(menu->addAction("Font"), &QAction::triggered, this, &TSqlGridPanel::ChooseFont);
  QAction* copy = menu->addAction("Copy");
  copy->setToolTip("Copy From Grid");
  connect(copy, &QAction::triggered, FGrid, &TSqlResultGrid::Copy);
  QAction* paste = menu->addAction("Paste");
  paste->setToolTip("Paste To Grid");
  connect(paste, &QAction::triggered, this, [this] {
    FGrid->Paste();
    // LastError holds the writer's text from the last write attempt; a nonempty one is passed on
    // for the status bar.
    if (!FModel->LastError().empty()) emit Message(QString::fromStdString(FModel->LastError()));
  });
  connect(FGrid, &QWidget::customContextMenuRequested, this,
          [this, menu](const QPoint& at) { menu->popup(FGrid->viewport()->mapToGlobal(at)); });
}

void TSqlGridPanel::MoveTo(int row) {
  // With no rows the clamp range would be 0 to -1, which std::clamp does not allow.
  if (FModel->rowCount() == 0) return;
  // The current column is kept; with no current index, -1 becomes column 0.
  const int column = std::max(FGrid->currentIndex().column(), 0);
  FGrid->setCurrentIndex(FModel->index(std::clamp(row, 0, FModel->rowCount() - 1), column));
}

void TSqlGridPanel::MoveToLast() {
  FModel->FetchAll([this] {
    // The rows just came: the view learns its new height before it scrolls.
    FGrid->doItemsLayout();
    // Example: once 5000 rows are in, this moves to row 4999.
    MoveTo(FModel->rowCount() - 1);
  });
}

void TSqlGridPanel::ChooseFont() {
  if (!FChooseFont) return;
  if (std::optional<QFont> font = FChooseFont(FGrid->font())) {
    FGrid->setFont(*font);
    // Row height follows the font as in the grid's constructor: the text height plus 6 pixels.
    FGrid->verticalHeader()->setDefaultSectionSize(QFontMetrics(*font).height() + 6);
  }
}
