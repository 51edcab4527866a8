#pragma once
// The database tree of the main window: the database, "Tables" and "Views"
// with their children in dictionary order, and the five tree commands.
#include <QObject>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class TDBDictionary;
class TDBObjectFactory;
class TPrompts;

class TDBObjectView : public QObject {
  Q_OBJECT
 public:
  using TViewDataHandler = std::function<void(const std::string& sql)>;

  TDBObjectView(TPrompts& prompts, QTreeWidget* tree, QLabel* schemaLabel, QComboBox* schemaCombo, QMenu* popupMenu,
                TViewDataHandler viewData, QObject* parent = nullptr);

  // At logon: hooks the controls, fills the schemas, builds and refreshes the tree.
  void Build(TDBObjectFactory* db, TDBDictionary* dictionary);
  // At logoff: empties the schema list and the tree, disables the commands.
  void Clear();
  void Refresh();
  // After a change elsewhere (a wizard made a table): says nothing when an
  // editor holds the connection.
  void RefreshIfFree();

  void CreateTable();
  void DropTable();
  void ViewTableStruct();
  void ViewTableData();

  // "Refresh", "Create Table", "Drop Table", "View Table Struct", "View Table Data".
  const std::vector<QAction*>& Commands() const { return FCommands; }
  QAction* Command(const char* objectName) const;
  QTreeWidgetItem* TablesNode() const { return FTables; }
  QTreeWidgetItem* ViewsNode() const { return FViews; }
  QTreeWidget* Tree() const { return FTree; }

 private:
  // The selected table's name, or "" with the message given.
  std::string SelectedTable(const char* message) const;
  std::string CurrentSchema() const;
  // False when an SQL editor holds the connection.
  bool Fill();
  void FillNode(QTreeWidgetItem* node, const std::vector<std::string>& names, int image);
  void OnSelectionChanged();
  void OnSchemaChanged(int index);
  void InsertCommands();

  TPrompts& FPrompts;
  QTreeWidget* FTree;

  QLabel* FSchemaLabel;
  QComboBox* FSchemaCombo;
  QMenu* FPopupMenu;
  TViewDataHandler FViewData;
  TDBObjectFactory* FDB = nullptr;
  TDBDictionary* FDictionary = nullptr;
  QTreeWidgetItem* FRoot = nullptr;
  QTreeWidgetItem* FTables = nullptr;
  QTreeWidgetItem* FViews = nullptr;
  std::vector<QAction*> FCommands;
  bool FHooked = false;
};
