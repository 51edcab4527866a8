/*
 * Checks the smaller dialogs around the main window against the settings they read and write: the
 * start-task dialog with its do-not-show box and recent-session menus, the source-type chooser,
 * the load options, the database information text, file filters and the log window. Each test
 * builds a dialog, changes a control and then reads the result back through the registry,
 * config.ini, TSettings or a second dialog of the same kind. The filter test needs no window state
 * and uses a plain TEST.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QMenu>
#include <QRadioButton>

#include "infra/AppFolders.h"
#include "infra/IniFile.h"
#include "infra/Log.h"
#include "infra/Registry.h"
#include "ui/WindowPrompts.h"
#include "ui/main/DBInfoDlg.h"
#include "ui/main/MainTestFixture.h"
#include "ui/main/SelectSourceFileTypeDlg.h"
#include "ui/main/ShowLogDlg.h"
#include "ui/main/StartTaskDlg.h"
#include "ui/options/LoadOptionDlg.h"

namespace {

using MainDialogsTest = MainTestFixture;

// Toggling the box writes the registry value at once, with no OK pressed: checked stores "-1" and
// unchecked stores "0".
TEST_F(MainDialogsTest, StartTaskDialogWritesDoNotShowAtOnce) {
  TStartTaskDlg dialog({});
  auto* notShow = dialog.findChild<QCheckBox*>("chkNotShow");
  EXPECT_FALSE(notShow->isChecked());  // a fresh account shows the dialog
  notShow->setChecked(true);
  std::string value;
  ASSERT_TRUE(ReadRegValue(kRegistryRoot, "NotShowLaunch", value));
  EXPECT_EQ(value, "-1");
  // While the value is "-1", TSettings::ShowLaunch reads false.
  EXPECT_FALSE(TSettings::ShowLaunch());
  notShow->setChecked(false);
  ASSERT_TRUE(ReadRegValue(kRegistryRoot, "NotShowLaunch", value));
  EXPECT_EQ(value, "0");

  // The other direction: a flag set through TSettings makes a newly built dialog start with the
  // box checked.
  TSettings::SetShowLaunch(false);
  TStartTaskDlg again({});
  EXPECT_TRUE(again.findChild<QCheckBox*>("chkNotShow")->isChecked());
}

// Two adds put new.jin first in the NTo1 list, so the second action in the menu is the older
// session, old.jin.
TEST_F(MainDialogsTest, StartTaskDialogOpensARecentSessionAfterClosing) {
  AddToMruList(std::string(kRegistryRoot) + "\\NTo1SessionList", "/data/old.jin");
  AddToMruList(std::string(kRegistryRoot) + "\\NTo1SessionList", "/data/new.jin");
  std::vector<std::string> opened;
  TStartTaskCommands commands;
  commands.OpenNTo1File = [&](const std::string& file) { opened.push_back("N:" + file); };
  commands.Open1To1File = [&](const std::string& file) { opened.push_back("1:" + file); };
  commands.Import1To1 = [&] { opened.push_back("wizard"); };
  TStartTaskDlg dialog(commands);
  EXPECT_TRUE(dialog.RecentMenu1To1()->actions().isEmpty());
  ASSERT_EQ(dialog.RecentMenuNTo1()->actions().size(), 2);
  EXPECT_EQ(dialog.RecentMenuNTo1()->actions()[0]->text().toStdString(), "/data/new.jin");
  dialog.RecentMenuNTo1()->actions()[1]->trigger();
  // Triggering a recent entry accepts the dialog but only stores the command in Chosen; nothing is
  // opened yet.
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(opened.empty());  // the dialog closes first
  ASSERT_TRUE(dialog.Chosen());
  // Calling the stored command runs OpenNTo1File with the file, which gives "N:/data/old.jin".
  dialog.Chosen()();
  EXPECT_EQ(opened, std::vector<std::string>{"N:/data/old.jin"});
}

// File is the default source, and the format group stays hidden once the dialog is shown.
TEST_F(MainDialogsTest, SelectConvertTypeOffersFileAndUrl) {
  TSelectSourceFileTypeDlg dialog;
  EXPECT_EQ(dialog.SourceFrom(), "File");
  dialog.show();
  EXPECT_TRUE(dialog.findChild<QGroupBox*>("rgSourceFormat")->isHidden());
  // Choosing the Url radio changes SourceFrom, but Confirmed stays false until OK, and reject
  // leaves it false.
  dialog.FromUrl()->setChecked(true);
  EXPECT_EQ(dialog.SourceFrom(), "Url");
  EXPECT_FALSE(dialog.Confirmed);
  dialog.reject();  // closing without OK starts no wizard
  EXPECT_FALSE(dialog.Confirmed);
}

// The combo holds two types, and the built-in default at index 0 is "nvarchar(255)".
TEST_F(MainDialogsTest, OptionsDialogOffersTheCreatorsTypesAndSavesTheChoice) {
  TLoadOptionDlg dialog(db_.get());
  QComboBox* types = dialog.FieldTypes();
  ASSERT_EQ(types->count(), 2);
  EXPECT_EQ(types->itemText(0).toStdString(), "nvarchar(255)");
  EXPECT_EQ(types->currentIndex(), 0);  // the built-in default, whatever its spelling
  types->setCurrentIndex(1);
  const std::string chosen = types->currentText().toStdString();
  // Save writes the choice both to TSettings and to the [DBImport] section of config.ini, and a
  // second dialog reads it back as its current item.
  dialog.Save();
  EXPECT_EQ(TSettings::DefaultFieldType(), chosen);
  TIniFile ini(GetConfigIniPath());
  EXPECT_EQ(ini.ReadString("DBImport", "DefaultFieldType", ""), chosen);
  TLoadOptionDlg again(db_.get());
  EXPECT_EQ(again.FieldTypes()->currentText().toStdString(), chosen);
}

TEST_F(MainDialogsTest, DatabaseInformationListsTheOpenDatabases) {
  // DBInfoText gives the empty string when both parts are empty; otherwise each non-empty part
  // gets a bracketed heading, its CRLF endings become LF, and a blank line ends it.
  EXPECT_EQ(DBInfoText("", ""), "");
  EXPECT_EQ(DBInfoText("", "DB Type: Sqlite\r\nVersion: 3.40.1"), "[Target DB]\nDB Type: Sqlite\nVersion: 3.40.1\n\n");
  TDBInfoDlg dialog;
  dialog.ShowInfo("DB Type: A", "DB Type: B");
  EXPECT_EQ(dialog.Text(), "[Source DB]\nDB Type: A\n\n[Target DB]\nDB Type: B\n\n");
}

// The filter strings keep the label before each pipe and drop the patterns after it. Commas inside
// the label's parentheses become spaces, a label with no pattern list such as "All Files" gains "
// (*)", and pairs are joined by ";;".
TEST(WindowPrompts, FileFiltersBecomeQtFilters) {
  const std::pair<const char*, const char*> cases[] = {
      {"Sql File (*.sql)|*.sql", "Sql File (*.sql)"},
      {"SQLite DB Files (*.db,*.db3,*.sqlite)|*.db;*.db3;*.sqlite", "SQLite DB Files (*.db *.db3 *.sqlite)"},
      {"Workspace File (*.xtw)|*.xtw|All Files|*", "Workspace File (*.xtw);;All Files (*)"},
  };
  for (const auto& [filter, expected] : cases) EXPECT_EQ(QtFileFilter(filter), expected) << filter;
}

TEST_F(MainDialogsTest, ShowLogShowsTheDebugLog) {
  // A Debug line logged before the dialog is built must appear in the text the dialog shows.
  TLog::GetLogger()->Debug("a line for the log window");
  TShowLogDlg dialog;
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Log");
  EXPECT_NE(dialog.Text().find("a line for the log window"), std::string::npos);
}

}  // namespace
