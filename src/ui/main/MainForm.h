#pragma once
// The main window: tool bar and menus, the database tree on the left, SQL
// editors as tabbed children on the right, and the logon state that
// enables most commands.
#include <QMainWindow>
#include <memory>
#include <string>

class QAction;
class QComboBox;
class QLabel;
class QMdiArea;
class QMenu;
class QSplitter;
class QTabBar;
class QToolButton;
class QTreeWidget;
class TDBConvertFormManager;
class TDBFacade;
class TDBLogonForm;
class TDBObjectFactory;
class TDBObjectView;
class TMDIPager;
class TPrompts;
class TSelectSourceFileTypeDlg;
class TWorkspace;

class TMainForm : public QMainWindow {
  Q_OBJECT
 public:
  // db: the destination's database object factory (may be none); prompts:
  // how the window and everything it opens speak to the user.
  TMainForm(TDBObjectFactory* db, TPrompts& prompts, QWidget* parent = nullptr);
  ~TMainForm() override;

  // The window is up: log on when not connected, then the start file, or
  // else the start dialog (once per run, unless the user turned it off).
  void FormShown();
  // The file named on the command line, opened once logged on.
  void SetStartFile(const std::string& fileName) { FStartFile = fileName; }
  // A ".jif" / ".jin" session in its wizard, any other file as the source of
  // the one-file wizard.
  void OpenFile(const std::string& fileName);
  void Logon();
  void Logoff();
  bool IsLoggedOn() const;

  void Import1To1();
  void ImportNTo1();
  void Open1To1Session();
  void OpenNTo1Session();
  void SqlQuery();
  void OpenSqlFile();
  void OpenWorkspace();
  void SaveWorkspace();
  void ShowStartTask();
  void ShowDBInfo();
  void ShowLog();
  void OpenExceptionFile();
  void ShowSettings();
  void CloseActiveEditor();

  // Used by pages that show a destination's rows.
  void OpenStatementPage(const std::string& sql);

  QAction* Action(const char* objectName) const;
  TDBConvertFormManager* FormManager() const { return FFormManager.get(); }
  TDBObjectView* ObjectView() const { return FObjectView; }
  TMDIPager* Pager() const { return FPager; }
  TSelectSourceFileTypeDlg* SelectTypeDlg() const { return FSelectDlg; }
  QSplitter* Splitter() const { return FSplitter; }

  // Where the window's size and splitter are kept in the per-user store.
  static std::string StateKey();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateActions();
  void CreateMenus();
  void CreateToolBar();
  void CreateClientArea();
  void SetLoggedOnState(bool loggedOn);
  // A wizard may have made a table: the tree shows it.
  void AfterWizard();
  // Asks before editors with unsaved text are closed; true to go on.
  bool MayCloseEditors();
  void LoadWindowState();
  void SaveWindowState() const;
  void TileSubWindows(Qt::Orientation orientation);
  QAction* AddAction(const char* name, const char* caption, void (TMainForm::*run)());
  std::string ApplicationName() const;

  TDBObjectFactory* FDB;
  TPrompts& FPrompts;
  std::unique_ptr<TDBFacade> FFacade;
  TDBLogonForm* FLogonForm = nullptr;  // a child dialog
  std::unique_ptr<TDBConvertFormManager> FFormManager;
  std::unique_ptr<TWorkspace> FWorkspace;
  TDBObjectView* FObjectView = nullptr;
  TMDIPager* FPager = nullptr;
  TSelectSourceFileTypeDlg* FSelectDlg = nullptr;
  QSplitter* FSplitter = nullptr;
  QMdiArea* FMdiArea = nullptr;
  QTabBar* FTabs = nullptr;
  QTreeWidget* FTree = nullptr;
  QLabel* FSchemaLabel = nullptr;
  QComboBox* FSchemaCombo = nullptr;
  QMenu* FTreeMenu = nullptr;
  QToolButton* FTaskListButton = nullptr;
  bool FStartTaskShown = false;
  std::string FStartFile;
};

// The main window over the application's destination database; it hands the
// logon form to that database's factory.
std::unique_ptr<TMainForm> NewMainForm(TPrompts& prompts);
