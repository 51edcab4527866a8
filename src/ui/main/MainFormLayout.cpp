// The main window's controls: actions, menus, tool bar, tree panel and document area.
#include <QAction>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ui/main/DBObjectView.h"
#include "ui/main/HelpCommands.h"
#include "ui/main/MDIPager.h"
#include "ui/main/MainForm.h"
#include "ui/session/BatchFileLauncher.h"
#include "ui/tasks/TaskSchedulerLauncher.h"

// Actions are children of the window, so Action() finds them by object name. A null run leaves the
// connection to the caller, for commands that need arguments or another receiver.
QAction* TMainForm::AddAction(const char* name, const char* caption, void (TMainForm::*run)()) {
  auto* action = new QAction(caption, this);
  action->setObjectName(name);
  if (run) connect(action, &QAction::triggered, this, run);
  return action;
}

// findChild searches all descendants and gives nullptr for an unknown name. Callers use the result
// directly, so names must match the ones given in CreateActions.
QAction* TMainForm::Action(const char* objectName) const { return findChild<QAction*>(objectName); }

// Runs after CreateClientArea: the Window menu's connections need FMdiArea to exist. Every action
// that needs a connection is made here, before CreateMenus and CreateToolBar look them up.
void TMainForm::CreateActions() {
  QStyle* s = style();
  AddAction("actLogon", "&Logon", &TMainForm::Logon)->setIcon(s->standardIcon(QStyle::SP_DialogYesButton));
  AddAction("actLogoff", "Log&off", &TMainForm::Logoff)->setIcon(s->standardIcon(QStyle::SP_DialogNoButton));
  AddAction("act1To1", "Import &1 File to 1 Table", &TMainForm::Import1To1);
  AddAction("actNTo1", "Import &N Files to 1 Table", &TMainForm::ImportNTo1);
  QAction* query = AddAction("actQuery", "&Sql Query", &TMainForm::SqlQuery);
  query->setIcon(s->standardIcon(QStyle::SP_FileDialogNewFolder));
  query->setShortcut(QKeySequence::New);
  AddAction("actOpenSql", "&Open Sql File", &TMainForm::OpenSqlFile)->setShortcut(QKeySequence::Open);
  AddAction("actOpen1To1Session", "Open 1 &To 1 Session", &TMainForm::Open1To1Session);
  AddAction("actOpenNTo1Session", "Open N To 1 Sess&ion", &TMainForm::OpenNTo1Session);
  AddAction("actOpenWorkspace", "Open &Workspace", &TMainForm::OpenWorkspace);
  AddAction("actSaveWorkspace", "Sa&ve Workspace", &TMainForm::SaveWorkspace);
  AddAction("actCreateBatchFile", "Create &Batch File", nullptr);
  // Connected with a lambda because the dialog needs the parent, the prompts and an initial
  // argument.
  connect(Action("actCreateBatchFile"), &QAction::triggered, this,
          [this] { ShowCreateBatchFileDialog(this, FPrompts, ""); });
  QAction* exit = AddAction("actExit", "E&xit", nullptr);
  exit->setShortcut(QKeySequence::Quit);
  // Exit goes through close(), so closeEvent's unsaved-editor check and the state save apply to it
  // too.
  connect(exit, &QAction::triggered, this, &QWidget::close);

  AddAction("actDBInfo", "Database &Information", &TMainForm::ShowDBInfo);
  QAction* tasks = AddAction("actScheduledTasks", "Scheduled &Tasks", nullptr);
  // Stays disabled when no task scheduler is available. Logon does not change it.
  tasks->setEnabled(TaskSchedulerAvailable());
  connect(tasks, &QAction::triggered, this, [this] { ShowTaskScheduler(this, FPrompts); });
  AddAction("actSettings", "&Settings", &TMainForm::ShowSettings);
  AddAction("actContent", "&Content", nullptr)->setShortcut(QKeySequence::HelpContents);
  AddAction("actShowLog", "Show &Log", &TMainForm::ShowLog);
  AddAction("actOpenExceptionFile", "Open &Exception File", &TMainForm::OpenExceptionFile);
  AddAction("actHomepage", "&Homepage", nullptr);
  AddAction("actSupportEmail", "Support E&mail", nullptr);
  AddAction("actAbout", "&About", nullptr);
  connect(Action("actContent"), &QAction::triggered, this, [this] { OpenHelpContent(this, FPrompts); });
  connect(Action("actHomepage"), &QAction::triggered, this,
          [this] { OpenHelpAddress(this, FPrompts, "Homepage", "homepage"); });
  connect(Action("actSupportEmail"), &QAction::triggered, this,
          [this] { OpenHelpAddress(this, FPrompts, "SupportEmail", "support mail address"); });
  connect(Action("actAbout"), &QAction::triggered, this, [this] { ShowAboutBox(this, FPrompts); });

  AddAction("actWindowArrange", "&Arrange", nullptr);
  AddAction("actWindowCascade", "&Cascade", nullptr);
  // Both shortcuts close the current tab's window. TMDIPager clears the child system menu's
  // shortcuts, so Ctrl+W is not claimed twice.
  AddAction("actWindowClose", "C&lose", &TMainForm::CloseActiveEditor)
      ->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_F4)});
  AddAction("actWindowMinimizeAll", "&Minimize All", nullptr);
  AddAction("actWindowTileHorizontal", "Tile &Horizontally", nullptr);
  AddAction("actWindowTileVertical", "Tile &Vertically", nullptr);
  // Arrange uses Qt's own tiling, while the two Tile commands use TileSubWindows' even strips.
  connect(Action("actWindowArrange"), &QAction::triggered, FMdiArea, &QMdiArea::tileSubWindows);
  connect(Action("actWindowCascade"), &QAction::triggered, FMdiArea, &QMdiArea::cascadeSubWindows);
  connect(Action("actWindowMinimizeAll"), &QAction::triggered, this, [this] {
    for (QMdiSubWindow* window : FMdiArea->subWindowList()) window->showMinimized();
  });
  connect(Action("actWindowTileHorizontal"), &QAction::triggered, this, [this] { TileSubWindows(Qt::Horizontal); });
  connect(Action("actWindowTileVertical"), &QAction::triggered, this, [this] { TileSubWindows(Qt::Vertical); });

  // The same ten commands that SetLoggedOnState enables. The window starts logged off, with only
  // Logon and the commands outside this list available.
  for (const char* name : {"actLogoff", "act1To1", "actNTo1", "actQuery", "actOpenSql", "actOpen1To1Session",
                           "actOpenNTo1Session", "actOpenWorkspace", "actSaveWorkspace", "actCreateBatchFile"})
    Action(name)->setEnabled(false);
}

// Menus, tool bar and tree menu share the same QAction objects, so enabling an action enables it
// everywhere.
void TMainForm::CreateMenus() {
  QMenu* file = menuBar()->addMenu("&File");
  file->addActions({Action("act1To1"), Action("actNTo1"), Action("actQuery"), Action("actOpenSql")});
  file->addSeparator();
  file->addActions({Action("actOpen1To1Session"), Action("actOpenNTo1Session")});
  file->addSeparator();
  file->addActions({Action("actOpenWorkspace"), Action("actSaveWorkspace")});
  file->addSeparator();
  file->addAction(Action("actExit"));
  QMenu* database = menuBar()->addMenu("&Database");
  database->addActions({Action("actLogon"), Action("actLogoff")});
  database->addSeparator();
  database->addAction(Action("actDBInfo"));
  menuBar()->addMenu("&Tools")->addActions({Action("actCreateBatchFile"), Action("actScheduledTasks")});
  menuBar()->addMenu("&Options")->addAction(Action("actSettings"));
  menuBar()->addMenu("&Window")->addActions({Action("actWindowArrange"), Action("actWindowCascade"),
                                             Action("actWindowClose"), Action("actWindowMinimizeAll"),
                                             Action("actWindowTileHorizontal"), Action("actWindowTileVertical")});
  QMenu* help = menuBar()->addMenu("&Help");
  help->addAction(Action("actContent"));
  help->addSeparator();
  help->addActions({Action("actShowLog"), Action("actOpenExceptionFile")});
  help->addSeparator();
  help->addActions({Action("actHomepage"), Action("actSupportEmail")});
  help->addSeparator();
  help->addAction(Action("actAbout"));
  // F10 opens the menu bar, as in the desktop's other programs.
  auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
  f10->setObjectName("scMenuBar");
  // Opens the first visible, enabled top-level menu. If there is none, the key does nothing.
  connect(f10, &QShortcut::activated, this, [this] {
    for (QAction* menu : menuBar()->actions())
      if (menu->isVisible() && menu->isEnabled()) return menuBar()->setActiveAction(menu);
  });
}

// A tool button whose menu offers nothing usable looks disabled too.
static void FollowMenu(QToolButton* button, QMenu* menu) {
  // Recomputed from every action in the menu, with separators ignored. For example, while logged
  // off both import actions are disabled, so the Import button is too. Only actions present when
  // FollowMenu runs are watched.
  auto update = [button, menu] {
    bool any = false;
    for (QAction* action : menu->actions()) any = any || (!action->isSeparator() && action->isEnabled());
    button->setEnabled(any);
  };
  for (QAction* action : menu->actions()) QObject::connect(action, &QAction::changed, button, update);
  update();
}

// Runs after CreateActions, since every action is looked up by name here.
void TMainForm::CreateToolBar() {
  QToolBar* bar = addToolBar("Main");
  bar->setObjectName("tlbMain");
  bar->setMovable(false);
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  bar->addAction(Action("actLogon"));
  bar->addAction(Action("actLogoff"));
  bar->addSeparator();

  auto* importMenu = new QMenu(this);
  importMenu->addActions({Action("act1To1"), Action("actNTo1")});
  auto* import = new QToolButton;
  import->setObjectName("btnImport");
  import->setText("Import JSON");
  import->setToolTip("Import JSON ");
  import->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
  import->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  import->setMenu(importMenu);
  import->setPopupMode(QToolButton::InstantPopup);
  FollowMenu(import, importMenu);
  bar->addWidget(import);
  bar->addAction(Action("actQuery"));

  auto* sessionMenu = new QMenu(this);
  sessionMenu->addActions({Action("actOpen1To1Session"), Action("actOpenNTo1Session")});
  auto* session = new QToolButton;
  session->setObjectName("btnSession");
  session->setText("Session");
  session->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
  session->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  session->setMenu(sessionMenu);
  session->setPopupMode(QToolButton::InstantPopup);
  session->setToolTip("Open a saved session");
  FollowMenu(session, sessionMenu);
  bar->addWidget(session);

  // Disabled until SetLoggedOnState(true) enables it at logon.
  FTaskListButton = new QToolButton;
  FTaskListButton->setObjectName("btnTaskList");
  FTaskListButton->setText("Start a task");
  FTaskListButton->setToolTip("Select Task");
  FTaskListButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
  FTaskListButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  FTaskListButton->setEnabled(false);
  connect(FTaskListButton, &QToolButton::clicked, this, &TMainForm::ShowStartTask);
  bar->addWidget(FTaskListButton);
}

// Runs first in the constructor and creates the widgets the later steps use.
void TMainForm::CreateClientArea() {
  FSplitter = new QSplitter(Qt::Horizontal);
  FSplitter->setObjectName("splMain");
  auto* left = new QWidget;
  left->setObjectName("pnlBg");
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(2, 2, 2, 2);
  FSchemaLabel = new QLabel("Schema");
  FSchemaLabel->setObjectName("lblSchema");
  FSchemaCombo = new QComboBox;
  FSchemaCombo->setObjectName("cbbSchema");
  FSchemaCombo->setEnabled(false);
  FTree = new QTreeWidget;
  FTree->setObjectName("tvDB");
  leftLayout->addWidget(FSchemaLabel);
  leftLayout->addWidget(FSchemaCombo);
  leftLayout->addWidget(FTree);

  auto* right = new QWidget;
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  rightLayout->setSpacing(0);
  FTabs = new QTabBar;
  FTabs->setObjectName("pgcChild");
  FTabs->setAccessibleName("Editors");
  FTabs->setExpanding(false);
  FTabs->setDocumentMode(true);
  FMdiArea = new QMdiArea;
  FMdiArea->setObjectName("mdiClient");
  rightLayout->addWidget(FTabs);
  rightLayout->addWidget(FMdiArea);

  FSplitter->addWidget(left);
  FSplitter->addWidget(right);
  // Extra width goes to the editor side. The sizes set here are replaced by LoadWindowState.
  FSplitter->setStretchFactor(1, 1);
  FSplitter->setSizes({233, 952 - 233});
  setCentralWidget(FSplitter);
  FPager = new TMDIPager(FPrompts, FMdiArea, FTabs, this);

  // Empty here. The constructor adds the import commands, then hands the menu to the object view.
  FTreeMenu = new QMenu(this);
  FTreeMenu->setObjectName("pmTree");
}

void TMainForm::TileSubWindows(Qt::Orientation orientation) {
  const QList<QMdiSubWindow*> windows = FMdiArea->subWindowList();
  if (windows.isEmpty()) return;
  const QRect area = FMdiArea->viewport()->rect();
  const int n = static_cast<int>(windows.size());
  for (int i = 0; i < n; ++i) {
    QMdiSubWindow* window = windows[i];
    // Restored first, because a maximised or minimised sub-window does not take a new geometry.
    window->showNormal();
    if (orientation == Qt::Horizontal) {
      // Strips one above the other.
      const int h = area.height() / n;
      window->setGeometry(0, i * h, area.width(), h);
    } else {
      // Columns side by side, with the same rounding as the strips.
      const int w = area.width() / n;
      window->setGeometry(i * w, 0, w, area.height());
    }
  }
}
