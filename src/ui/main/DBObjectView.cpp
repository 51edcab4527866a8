/*
 * Drives the database object tree: a root named after the database file with Tables and Views
 * folders, a schema combo shown only when the dictionary supports schemas, and five context-menu
 * commands. Build wires the signals and the menu once, then rebuilds the nodes and fills them
 * under a connection lease; Clear empties everything and disables the commands. The commands act
 * on the current item, judged by whether its parent is the Tables or the Views folder, and most of
 * them take the lease before using the connection. Table data goes out through the viewData
 * handler as a select-all statement.
 */
#include "ui/main/DBObjectView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QTreeWidget>
#include <exception>

#include "infra/FileUtil.h"
#include "sqlite/DBDictionary.h"
#include "sqlite/DBObjectFactory.h"
#include "sqlite/SqliteConnection.h"
#include "sqlite/UniSqlExecutor.h"
#include "ui/common/ConnectionLease.h"
#include "ui/common/Prompts.h"
#include "ui/common/WaitCursor.h"
#include "ui/destination/CreateTableLauncher.h"
#include "ui/sqleditor/ConnectionWork.h"
#include "ui/widgets/Keyboard.h"

namespace {

QString ObjectQ(const std::string& s) { return QString::fromStdString(s); }

enum TNodeImage { imgDatabase, imgTables, imgViews, imgTable, imgView };

// Icons come from the current style; imgView and any unlisted value get the default icon.
QIcon NodeIcon(int image) {
  QStyle* style = QApplication::style();
  switch (image) {
    case imgDatabase:
      return style->standardIcon(QStyle::SP_DriveHDIcon);
    case imgTables:
    case imgViews:
      return style->standardIcon(QStyle::SP_DirIcon);
    case imgTable:
      return style->standardIcon(QStyle::SP_FileDialogDetailedView);
    default:
      return style->standardIcon(QStyle::SP_FileDialogContentsView);
  }
}

}  // namespace

TDBObjectView::TDBObjectView(TPrompts& prompts, QTreeWidget* tree, QLabel* schemaLabel, QComboBox* schemaCombo,
                             QMenu* popupMenu, TViewDataHandler viewData, QObject* parent)
    : QObject(parent),
      FPrompts(prompts),
      FTree(tree),
      FSchemaLabel(schemaLabel),
      FSchemaCombo(schemaCombo),
      FPopupMenu(popupMenu),
      FViewData(std::move(viewData)) {
  // Each entry pairs an action's object name, caption and hint with the member it triggers;
  // Command later finds actions by that object name.
  struct TCommand {
    const char* name;
    const char* caption;
    const char* hint;
    void (TDBObjectView::*run)();
  };
  static const TCommand kCommands[] = {
      {"actRefresh", "&Refresh", "Refresh Object Tree", &TDBObjectView::Refresh},
      {"actCreateTable", "&Create Table", "Create New Table", &TDBObjectView::CreateTable},
      {"actDropTable", "&Drop Table", "Drop Table", &TDBObjectView::DropTable},
      {"actViewTableStruct", "View Table &Struct", "View Table Struct", &TDBObjectView::ViewTableStruct},
      {"actViewTableData", "&View Table Data", "View Table Data", &TDBObjectView::ViewTableData},
  };
  for (const TCommand& c : kCommands) {
    auto* action = new QAction(c.caption, this);
    action->setObjectName(c.name);
    action->setToolTip(c.hint);
    action->setStatusTip(c.hint);
    // Disabled until Build has a database; Build enables them and Clear disables them again.
    action->setEnabled(false);
    connect(action, &QAction::triggered, this, c.run);
    FCommands.push_back(action);
  }
  FTree->setHeaderHidden(true);
  FTree->setAccessibleName("Database objects");
  // Enter opens a table or view as a double click does; on the other nodes it folds them.
  for (int key : {Qt::Key_Return, Qt::Key_Enter})
    OnKey(FTree, key, [this] {
      QTreeWidgetItem* item = FTree->currentItem();
      if (!item) return false;
      if (FTables && (item->parent() == FTables || item->parent() == FViews))
        ViewTableData();
      else
        item->setExpanded(!item->isExpanded());
      return true;
    });
  FTree->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(FTree, &QTreeWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { FPopupMenu->popup(FTree->viewport()->mapToGlobal(pos)); });
}

QAction* TDBObjectView::Command(const char* objectName) const {
  for (QAction* action : FCommands)
    if (action->objectName() == objectName) return action;
  return nullptr;
}

void TDBObjectView::InsertCommands() {
  // Once per run, at the top of the menu, before the import commands.
  QAction* first = FPopupMenu->actions().isEmpty() ? nullptr : FPopupMenu->actions().first();
  for (QAction* action : FCommands) FPopupMenu->insertAction(first, action);
  FPopupMenu->insertSeparator(first);
}

void TDBObjectView::Build(TDBObjectFactory* db, TDBDictionary* dictionary) {
  FDB = db;
  FDictionary = dictionary;
  // FHooked makes the connections and the menu insertion happen only once, however often Build
  // runs.
  if (!FHooked) {
    connect(FSchemaCombo, &QComboBox::currentIndexChanged, this, &TDBObjectView::OnSchemaChanged);
    connect(FTree, &QTreeWidget::itemSelectionChanged, this, &TDBObjectView::OnSelectionChanged);
    connect(FTree, &QTreeWidget::itemDoubleClicked, this, [this] { ViewTableData(); });
    InsertCommands();
    FHooked = true;
  }
  {
    // The blocker keeps the clearing and refilling of the combo from calling OnSchemaChanged in
    // the middle of the build.
    const QSignalBlocker block(FSchemaCombo);
    FSchemaCombo->clear();
    const bool schemas = FDictionary->SupportsSchemas();
    FSchemaLabel->setVisible(schemas);
    FSchemaCombo->setVisible(schemas);
    if (schemas) {
      for (const std::string& schema : FDictionary->GetSchemas()) FSchemaCombo->addItem(ObjectQ(schema));
      FSchemaCombo->setCurrentText(ObjectQ(FDictionary->GetDefaultSchema()));
      FSchemaCombo->setEnabled(true);
    }
  }
  FTree->clear();
  const std::string database = FDictionary->GetDatabase();
  // The root shows only the file name; the tooltip keeps the full path.
  FRoot = new QTreeWidgetItem(FTree, QStringList(ObjectQ(ExtractFileName(database))));
  FRoot->setIcon(0, NodeIcon(imgDatabase));
  FRoot->setToolTip(0, ObjectQ(database));
  FTables = new QTreeWidgetItem(FRoot, QStringList("Tables"));
  FTables->setIcon(0, NodeIcon(imgTables));
  // The folders show an expand arrow even before they have children.
  FTables->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  FViews = new QTreeWidgetItem(FRoot, QStringList("Views"));
  FViews->setIcon(0, NodeIcon(imgViews));
  FViews->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  // The tree is filled before the commands are enabled; OnSelectionChanged then limits Drop and
  // Struct to a selected table.
  Refresh();
  for (QAction* action : FCommands) action->setEnabled(true);
  OnSelectionChanged();
}

void TDBObjectView::Clear() {
  {
    const QSignalBlocker block(FSchemaCombo);
    FSchemaCombo->clear();
  }
  FTree->clear();
  // Null folder pointers make Fill, the Enter key and the commands treat the tree as empty.
  FRoot = FTables = FViews = nullptr;
  FDictionary = nullptr;
  for (QAction* action : FCommands) action->setEnabled(false);
}

std::string TDBObjectView::CurrentSchema() const { return FSchemaCombo->currentText().toStdString(); }

void TDBObjectView::FillNode(QTreeWidgetItem* node, const std::vector<std::string>& names, int image) {
  // The old children are removed and deleted first, so a refresh replaces the names rather than
  // adding to them.
  qDeleteAll(node->takeChildren());
  for (const std::string& name : names) {
    auto* item = new QTreeWidgetItem(node, QStringList(ObjectQ(name)));
    item->setIcon(0, NodeIcon(image));
  }
}

void TDBObjectView::Refresh() {
  // Fill returns false only when the lease is not held; Refresh tells the user, while
  // RefreshIfFree stays silent.
  if (!Fill()) FPrompts.Inform(FTree->window(), TConnectionLease::kBusyMessage);
}

void TDBObjectView::RefreshIfFree() { Fill(); }

bool TDBObjectView::Fill() {
  // A tree that has not been built yet counts as done, not as busy.
  if (!FDictionary || !FTables) return true;
  TConnectionLease lease(FDB ? FDB->GetConnection() : nullptr);
  if (!lease.Held()) return false;
  TWaitCursor wait;
  const std::string schema = CurrentSchema();
  FillNode(FTables, FDictionary->GetTables(schema), imgTable);
  FRoot->setExpanded(true);
  FillNode(FViews, FDictionary->GetViews(schema), imgView);
  FTree->scrollToTop();
  return true;
}

std::string TDBObjectView::SelectedTable(const char* message) const {
  QTreeWidgetItem* item = FTree->currentItem();
  // Only a direct child of Tables counts; a view, a folder or the root gives the message and an
  // empty name, which callers take as no selection.
  if (!item || !FTables || item->parent() != FTables) {
    FPrompts.Inform(FTree->window(), message);
    return {};
  }
  return item->text(0).toStdString();
}

void TDBObjectView::CreateTable() {
  if (!FDB) return;
  TConnectionLease lease(FDB ? FDB->GetConnection() : nullptr);
  if (!lease.Held()) {
    FPrompts.Inform(FTree->window(), TConnectionLease::kBusyMessage);
    return;
  }
  ShowCreateNewTable(FTree->window(), FPrompts, *FDB);
  Refresh();
}

void TDBObjectView::DropTable() {
  const std::string table = SelectedTable("Please select a table.");
  if (table.empty()) return;
  TConnectionLease lease(FDB ? FDB->GetConnection() : nullptr);
  if (!lease.Held()) {
    FPrompts.Inform(FTree->window(), TConnectionLease::kBusyMessage);
    return;
  }
  // The lease is already held, so the connection stays reserved while the user decides.
  if (!FPrompts.Confirm(FTree->window(), "Drop table " + table + "?")) return;
  const std::string sql = FDictionary->GetDropTableSql(CurrentSchema(), table);
  try {
    // Stopped while it waited for another process's lock: nothing changed.
    if (!RunOnConnection(FTree->window(), FDB->GetConnection(), [&] { FDB->GetSqlExecutor()->Execute(sql); })) return;
  } catch (const std::exception& e) {
    // The tree stays as it was: the table is still there.
    FPrompts.ReportError(FTree->window(), e.what());
    return;
  }
  Refresh();
}

void TDBObjectView::ViewTableStruct() {
  const std::string table = SelectedTable("Please select a table.");
  if (table.empty()) return;
  TConnectionLease lease(FDB ? FDB->GetConnection() : nullptr);
  if (!lease.Held()) {
    FPrompts.Inform(FTree->window(), TConnectionLease::kBusyMessage);
    return;
  }
  ShowTableStruct(FTree->window(), FPrompts, *FDB, table);
}

void TDBObjectView::ViewTableData() {
  QTreeWidgetItem* item = FTree->currentItem();
  const bool tableOrView = item && FTables && (item->parent() == FTables || item->parent() == FViews);
  if (!tableOrView) {
    FPrompts.Inform(FTree->window(), "Please select a table or view.");
    return;
  }
  // A view qualifies here although Drop and Struct refuse it; with no handler set, nothing
  // happens.
  if (FViewData) FViewData(FDictionary->GetSelectAllSql(CurrentSchema(), item->text(0).toStdString()));
}

void TDBObjectView::OnSelectionChanged() {
  QTreeWidgetItem* item = FTree->currentItem();
  // Only a table enables Drop and Struct; a null dictionary, as after Clear, disables them.
  const bool table = FDictionary && item && FTables && item->parent() == FTables;
  for (const char* name : {"actDropTable", "actViewTableStruct"}) Command(name)->setEnabled(table);
}

void TDBObjectView::OnSchemaChanged(int) {
  if (!FDictionary || !FRoot) return;
  const std::string schema = CurrentSchema();
  // The root's text becomes the schema name, replacing the file name that Build set.
  FRoot->setText(0, ObjectQ(schema));
  TSqliteConnection* connection = FDictionary->Connection();
  // Only a MySQL provider has the chosen schema set as its database before the refresh.
  if (connection && connection->ProviderName() == "MySQL") connection->SetDatabase(schema);
  Refresh();
}
