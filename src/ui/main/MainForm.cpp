/*
 * Implements the main window: construction wires the logon facade, form manager, workspace and
 * database tree together. Logon and logoff switch the database commands on and off, and the
 * import, session and workspace commands run wizards and then refresh the tree. Size, maximised
 * state and splitter width go to and from a per-user registry key. Construction order matters:
 * CreateClientArea makes the pager, tree, tree menu and MDI area that CreateActions and the later
 * objects use.
 */
#include "ui/main/MainForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>
#include <QScreen>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <exception>
#include <utility>

#include "app/App.h"
#include "app/DBConvertApp.h"
#include "app/StartMode.h"
#include "infra/AppFolders.h"
#include "infra/FileUtil.h"
#include "infra/Registry.h"
#include "infra/Settings.h"
#include "sqlite/DBObjectFactory.h"
#include "ui/common/Prompts.h"
#include "ui/logon/SqliteLogonForm.h"
#include "ui/main/DBConvertFormManager.h"
#include "ui/main/DBFacade.h"
#include "ui/main/DBInfoDlg.h"
#include "ui/main/DBObjectView.h"
#include "ui/main/MDIPager.h"
#include "ui/main/SelectSourceFileTypeDlg.h"
#include "ui/main/ShowLogDlg.h"
#include "ui/main/StartTaskDlg.h"
#include "ui/main/Workspace.h"
#include "ui/options/LoadOptionDlg.h"
#include "ui/sqleditor/SqlForm.h"
#include "ui/wizard/ImportWizards.h"

namespace {

// Filters take the form "description|pattern" and are passed to TPrompts with the default
// extension.
const char* const k1To1SessionFilter = "1 To 1 Json Import Session (*.jif)|*.jif";
const char* const kNTo1SessionFilter = "N To 1 Json Import Session (*.jin)|*.jin";
const char* const kSqlFileFilter = "Sql File (*.sql)|*.sql";
const char* const kWorkspaceFilter = "Workspace File (*.xtw)|*.xtw";

// A missing value or text that is not a number gives fallback. stoi stops at the first non-digit,
// so "12px" gives 12, and an out-of-range number throws and falls back too.
int ReadRegInt(const std::string& key, const char* name, int fallback) {
  std::string text;
  if (!ReadRegValue(key, name, text)) return fallback;
  try {
    return std::stoi(text);
  } catch (const std::exception&) {
    return fallback;
  }
}

}  // namespace

TMainForm::TMainForm(TDBObjectFactory* db, TPrompts& prompts, QWidget* parent)
    : QMainWindow(parent), FDB(db), FPrompts(prompts), FFacade(std::make_unique<TDBFacade>(db)) {
  setObjectName("MainForm");
  CreateClientArea();
  CreateActions();
  CreateMenus();
  CreateToolBar();

  // Needs FPager, which CreateClientArea has already made.
  FFormManager = std::make_unique<TDBConvertFormManager>(FPager, FDB, FPrompts);
  FWorkspace = std::make_unique<TWorkspace>(FFormManager.get());
  // The import commands go into the tree's popup menu before the object view receives that menu.
  FTreeMenu->addActions({Action("act1To1"), Action("actNTo1")});
  FObjectView = new TDBObjectView(
      FPrompts, FTree, FSchemaLabel, FSchemaCombo, FTreeMenu,
      [this](const std::string& sql) { OpenStatementPage(sql); }, this);
  setWindowTitle("Ferrolune");
  FSelectDlg = new TSelectSourceFileTypeDlg(this);
  // Only an Sqlite factory is given a logon form here. The destructor takes it back before the
  // form is destroyed with this window.
  if (FDB && FDB->GetDBType() == "Sqlite") {
    FLogonForm = new TSqliteLogonForm(FPrompts, this);
    FDB->SetLogonForm(FLogonForm);
  }
  LoadWindowState();
}

TMainForm::~TMainForm() {
  // The form goes with this window; the factory outlives it.
  if (FDB && FLogonForm) FDB->SetLogonForm(nullptr);
}

std::string TMainForm::StateKey() { return std::string(kRegistryRoot) + "\\MainForm"; }

void TMainForm::LoadWindowState() {
  const std::string key = StateKey();
  // Defaults are 952 by 666, with a tree 233 wide. The editor side keeps at least 100: at width
  // 952 the sizes are {233, 719}. The window is centred after the resize, so the centring uses the
  // restored size.
  resize(ReadRegInt(key, "Width", 952), ReadRegInt(key, "Height", 666));
  const int left = ReadRegInt(key, "TreeWidth", 233);
  FSplitter->setSizes({left, std::max(100, width() - left)});
  if (QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
  if (ReadRegInt(key, "Maximized", 0) != 0) setWindowState(windowState() | Qt::WindowMaximized);
}

void TMainForm::SaveWindowState() const {
  const std::string key = StateKey();
  const bool maximized = isMaximized();
  // When maximised, the normal geometry is saved, so the next un-maximised start uses the user's
  // size rather than the screen's.
  const QSize size = maximized ? normalGeometry().size() : this->size();
  if (size.isValid()) {
    WriteRegString(key, "Width", std::to_string(size.width()));
    WriteRegString(key, "Height", std::to_string(size.height()));
  }
  WriteRegString(key, "Maximized", maximized ? "1" : "0");
  if (!FSplitter->sizes().isEmpty()) WriteRegString(key, "TreeWidth", std::to_string(FSplitter->sizes().first()));
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // If the user keeps an unsaved editor, the close is ignored and nothing is saved or closed.
  if (!MayCloseEditors()) {
    event->ignore();
    return;
  }
  SaveWindowState();
  FFormManager->CloseAllPages();
  QMainWindow::closeEvent(event);
}

void TMainForm::FormShown() {
  // Logon can fail or be cancelled, and then neither the start file nor the start dialog is shown.
  if (!FFacade->IsConnected()) Logon();
  if (FFacade->IsConnected() && !FStartFile.empty()) {
    // The file is what the user asked for: it takes the start dialog's place.
    FStartTaskShown = true;
    // std::exchange empties FStartFile, so a later FormShown cannot open the same file twice.
    OpenFile(std::exchange(FStartFile, std::string()));
    return;
  }
  if (FFacade->IsConnected() && TSettings::ShowLaunch() && !FStartTaskShown) {
    FStartTaskShown = true;
    ShowStartTask();
  }
}

bool TMainForm::IsLoggedOn() const { return FFacade->IsConnected(); }

void TMainForm::SetLoggedOnState(bool loggedOn) {
  // actLogon is enabled only while logged off. The other ten, and the task button, only while
  // logged on.
  Action("actLogon")->setEnabled(!loggedOn);
  for (const char* name : {"actLogoff", "actQuery", "actOpen1To1Session", "actOpenNTo1Session", "actOpenSql", "act1To1",
                           "actNTo1", "actOpenWorkspace", "actSaveWorkspace", "actCreateBatchFile"})
    Action(name)->setEnabled(loggedOn);
  FTaskListButton->setEnabled(loggedOn);
}

void TMainForm::Logon() {
  // On a failed logon nothing changes: the commands stay disabled and the tree stays empty.
  if (!FFacade->Logon()) return;
  SetLoggedOnState(true);
  FObjectView->Build(FDB, FDB->GetDictionary());
  setWindowTitle("Ferrolune");
}

bool TMainForm::MayCloseEditors() {
  QStringList names;
  // Only SQL editor pages are checked. Other pages close without asking.
  for (int i = 0; i < FPager->Count(); ++i)
    if (auto* form = qobject_cast<TSqlForm*>(FPager->FormAt(i)); form && form->HasUnsavedText())
      names << FPager->Caption(i).trimmed();
  if (names.isEmpty()) return true;
  const std::string list = names.join(", ").toStdString();
  // For example, two unsaved editors "Query1" and "Query2" give the plural sentence with "Query1,
  // Query2".
  return FPrompts.Confirm(this, names.size() == 1
                                    ? "The SQL editor " + list + " has unsaved text. Close it anyway?"
                                    : "The SQL editors " + list + " have unsaved text. Close them anyway?");
}

void TMainForm::AfterWizard() {
  // RefreshIfFree leaves the tree as it is while an editor holds the connection.
  if (IsLoggedOn()) FObjectView->RefreshIfFree();
  activateWindow();
  raise();
}

void TMainForm::Logoff() {
  // The user is asked first. If the facade then refuses to log off, the editors and the tree stay
  // as they are.
  if (!MayCloseEditors()) return;
  if (!FFacade->Logoff()) return;
  SetLoggedOnState(false);
  FObjectView->Clear();
  // A maximised child restores the caption it found when it closes: close them first.
  FFormManager->CloseAllPages();
  // Closing with WA_DeleteOnClose only schedules deletion. Flushing it here lets each child
  // restore its caption before the "Not Logged On" title is set, so that title is not overwritten.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  setWindowTitle("Ferrolune -- Not Logged On");
}

void TMainForm::Import1To1() {
  // The dialog is reused between calls, so the flag is reset. A stale true would otherwise start
  // the wizard after a cancel.
  FSelectDlg->Confirmed = false;
  FSelectDlg->exec();
  if (!FSelectDlg->Confirmed) return;
  RunImport1To1Wizard(this, FPrompts, FSelectDlg->SourceFrom());
  AfterWizard();
}

void TMainForm::ImportNTo1() {
  RunImportNTo1Wizard(this, FPrompts);
  AfterWizard();
}

void TMainForm::Open1To1Session() {
  const std::string file = FPrompts.OpenFileName(this, "Open 1 To 1 Session", k1To1SessionFilter, "jif");
  if (file.empty()) return;
  Open1To1SessionWizard(this, FPrompts, file);
  AfterWizard();
}

void TMainForm::OpenNTo1Session() {
  const std::string file = FPrompts.OpenFileName(this, "Open N To 1 Session", kNTo1SessionFilter, "jin");
  if (file.empty()) return;
  OpenNTo1SessionWizard(this, FPrompts, file);
  AfterWizard();
}

void TMainForm::OpenFile(const std::string& fileName) {
  // A relative name resolves against the current folder. A folder or a missing path gives the
  // error.
  const QFileInfo info(QString::fromStdString(fileName));
  const std::string path = info.absoluteFilePath().toStdString();
  if (!info.isFile()) return FPrompts.Error(this, "File \"" + path + "\" does not exist.");
  switch (OpenFileKindOf(path)) {
    case TOpenFileKind::ofSession1To1:
      Open1To1SessionWizard(this, FPrompts, path);
      break;
    case TOpenFileKind::ofSessionNTo1:
      OpenNTo1SessionWizard(this, FPrompts, path);
      break;
    case TOpenFileKind::ofJson:
      RunImportFileWizard(this, FPrompts, path);
      break;
  }
}

void TMainForm::SqlQuery() { FFormManager->NewQueryPage(); }

void TMainForm::OpenSqlFile() {
  const std::string file = FPrompts.OpenFileName(this, "Open Sql File", kSqlFileFilter, "sql");
  if (!file.empty()) FFormManager->OpenSqlFilePage(file);
}

void TMainForm::OpenStatementPage(const std::string& sql) { FFormManager->OpenStatementPage(sql); }

void TMainForm::OpenWorkspace() {
  const std::string file = FPrompts.OpenFileName(this, "Open Workspace", kWorkspaceFilter, "xtw");
  if (file.empty()) return;
  try {
    FWorkspace->Open(file);
  } catch (const std::exception& e) {
    FPrompts.Error(this, e.what());
  }
  // Its sessions may have run in their wizards.
  FObjectView->RefreshIfFree();
}

void TMainForm::SaveWorkspace() {
  const std::string file = FPrompts.SaveFileName(this, "Save Workspace", kWorkspaceFilter, "xtw");
  if (file.empty()) return;
  try {
    FWorkspace->Save(file);
  } catch (const std::exception& e) {
    FPrompts.Error(this, e.what());
  }
}

void TMainForm::ShowStartTask() {
  // The start dialog gets callbacks rather than this window. The file variants already have a
  // path, so they skip the file dialog.
  TStartTaskCommands commands;
  commands.Import1To1 = [this] { Import1To1(); };
  commands.ImportNTo1 = [this] { ImportNTo1(); };
  commands.Open1To1Session = [this] { Open1To1Session(); };
  commands.OpenNTo1Session = [this] { OpenNTo1Session(); };
  commands.Open1To1File = [this](const std::string& file) {
    Open1To1SessionWizard(this, FPrompts, file);
    AfterWizard();
  };
  commands.OpenNTo1File = [this](const std::string& file) {
    OpenNTo1SessionWizard(this, FPrompts, file);
    AfterWizard();
  };
  ExecStartTaskDlg(commands, this);
}

void TMainForm::ShowDBInfo() {
  TDBInfoDlg dialog(this);
  std::string source, dest;
  // Both texts stay empty when there is no application instance or it is not a TDBConvertApp.
  if (TApp::HasInstance()) {
    if (auto* app = dynamic_cast<TDBConvertApp*>(TApp::Instance())) {
      source = app->GetSourceDBInfo();
      dest = app->GetDestDBInfo();
    }
  }
  dialog.ShowInfo(source, dest);
  dialog.exec();
}

void TMainForm::ShowLog() {
  TShowLogDlg dialog(this);
  dialog.exec();
}

std::string TMainForm::ApplicationName() const {
  return TApp::HasInstance() ? TApp::Instance()->ApplicationName() : std::string("Ferrolune");
}

void TMainForm::OpenExceptionFile() {
  std::string file;
  try {
    // A path that cannot be determined is reported as an error. An existing path whose file is
    // absent only gets a notice.
    file = GetExceptionLogPath();
  } catch (const std::exception& e) {
    FPrompts.Error(this, e.what());
    return;
  }
  if (!FileExists(file)) {
    FPrompts.Inform(this, "File " + file + " not exists.");
    return;
  }
  FPrompts.OpenDocument(file);
}

void TMainForm::ShowSettings() {
  std::unique_ptr<QDialog> dialog = CreateOptionsDialog(this);
  dialog->exec();
}

// With no tabs, CurrentIndex is -1, so WindowAt gives nullptr and nothing closes.
void TMainForm::CloseActiveEditor() { FPager->CloseTab(FPager->CurrentIndex()); }

std::unique_ptr<TMainForm> NewMainForm(TPrompts& prompts) {
  return std::make_unique<TMainForm>(TDBConvertApp::DestDBObjectFactory(), prompts);
}
