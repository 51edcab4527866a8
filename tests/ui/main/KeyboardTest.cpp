// Working the main window and its dialogs from the keyboard alone: where the
// keys go first, menus and their mnemonics, and keys that close windows.
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCommandLinkButton>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest/QTest>

#include "ui/FocusOrder.h"
#include "ui/destination/SqlMessageForm.h"
#include "ui/logon/SqliteLogonForm.h"
#include "ui/main/MDIPager.h"
#include "ui/main/MainForm.h"
#include "ui/main/MainTestFixture.h"
#include "ui/main/SelectSourceFileTypeDlg.h"
#include "ui/main/ShowLogDlg.h"
#include "ui/main/StartTaskDlg.h"
#include "ui/sqleditor/TextViewer.h"

namespace {

const char* const kShopTables =
    "create table orders (id integer primary key, item text);"
    "create view big_orders as select * from orders;";

// Shown and active, so that shortcuts reach it as they do on the desktop.
bool Activate(QWidget* window) {
  window->show();
  window->activateWindow();
  return QTest::qWaitForWindowActive(window);
}

QMenu* MenuTitled(QMenuBar* bar, const QString& title) {
  for (QAction* action : bar->actions())
    if (action->text() == title) return action->menu();
  return nullptr;
}

class KeyboardTest : public MainTestFixture {
 protected:
  void TearDown() override {
    form_.reset();
    MainTestFixture::TearDown();
  }
  void MakeMainForm() {
    form_ = std::make_unique<TMainForm>(db_.get(), prompts_);
    db_->SetLogonForm(&logon_);
  }
  void LogonTo(const std::string& file) {
    logon_.File = file;
    form_->Logon();
    ASSERT_TRUE(form_->IsLoggedOn());
  }

  TScriptedLogonForm logon_;
  std::unique_ptr<TMainForm> form_;
};

TEST_F(KeyboardTest, TheLogonFormTakesKeysInItsFileFieldOrOnConnect) {
  TSqliteLogonForm fresh(prompts_);
  fresh.SetLogon(db_->GetLogon());
  ASSERT_TRUE(Activate(&fresh));
  EXPECT_EQ(QApplication::focusWidget(), fresh.FileEdit());
  // A typed path goes into the field, and Return connects with it.
  const std::string file = Path("typed.db");
  QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(file));
  EXPECT_EQ(fresh.FileEdit()->text().toStdString(), file);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_TRUE(db_->GetLogon()->IsConnected());
  EXPECT_TRUE(prompts_.Messages.empty());
  db_->GetLogon()->Disconnect();

  // With a recent database filled in, Return connects at once.
  TSqliteLogonForm again(prompts_);
  again.SetLogon(db_->GetLogon());
  ASSERT_EQ(again.FileEdit()->text().toStdString(), file);
  ASSERT_TRUE(Activate(&again));
  EXPECT_EQ(QApplication::focusWidget(), again.findChild<QPushButton*>("btnConnect"));
  // Help gives the keys back to the form's field.
  again.findChild<QPushButton*>("btnHelp")->click();
  EXPECT_EQ(again.focusWidget(), again.findChild<QPushButton*>("btnConnect"));
  again.FileEdit()->clear();
  again.findChild<QPushButton*>("btnHelp")->click();
  EXPECT_EQ(again.focusWidget(), again.FileEdit());
  again.reject();
}

TEST_F(KeyboardTest, MenusOpenWithTheirMnemonicsAndF10) {
  MakeMainForm();
  ASSERT_TRUE(Activate(form_.get()));
  QMenuBar* bar = form_->menuBar();
  QStringList titles;
  for (QAction* action : bar->actions()) titles << action->text();
  EXPECT_EQ(titles.join('|'), "&File|&Database|&Tools|&Options|&Window|&Help");
  // Every item of every menu has its own mnemonic within its menu.
  for (QAction* title : bar->actions()) {
    QStringList keys;
    for (QAction* item : title->menu()->actions()) {
      if (item->isSeparator()) continue;
      const qsizetype amp = item->text().indexOf('&');
      ASSERT_GE(amp, 0) << item->text().toStdString();
      const QString key = item->text().mid(amp + 1, 1).toLower();
      EXPECT_FALSE(keys.contains(key)) << item->text().toStdString();
      keys << key;
    }
  }

  QTest::keyClick(form_.get(), Qt::Key_D, Qt::AltModifier);
  QMenu* database = MenuTitled(bar, "&Database");
  ASSERT_TRUE(QTest::qWaitFor([&] { return database->isVisible(); }, 2000));
  // Logged off, Logon is the item the keys land on.
  QTest::keyClick(database, Qt::Key_Escape);
  QTest::keyClick(bar, Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !database->isVisible(); }, 2000));

  QTest::keyClick(form_.get(), Qt::Key_F10);
  EXPECT_EQ(bar->activeAction(), bar->actions().first());
  EXPECT_TRUE(QTest::qWaitFor([&] { return MenuTitled(bar, "&File")->isVisible(); }, 2000));
  QTest::keyClick(MenuTitled(bar, "&File"), Qt::Key_Escape);
}

TEST_F(KeyboardTest, CtrlWClosesTheCurrentEditorAndEnterOpensATable) {
  MakeMainForm();
  LogonTo(MakeDatabase("shop.db", kShopTables));
  ASSERT_TRUE(Activate(form_.get()));
  QTreeWidget* tree = form_->findChild<QTreeWidget*>("tvDB");
  tree->setFocus();
  // Enter on a table opens its rows, as a double click does.
  QTreeWidgetItem* tables = tree->topLevelItem(0)->child(0);
  tree->setCurrentItem(tables->child(0));
  QTest::keyClick(tree, Qt::Key_Return);
  ASSERT_EQ(form_->Pager()->Count(), 1);
  EXPECT_EQ(form_->Pager()->Caption(0).toStdString(), " select * from [orders]");
  // On a folder node it folds the node and opens nothing.
  tree->setFocus();
  tree->setCurrentItem(tables);
  ASSERT_TRUE(tables->isExpanded());
  QTest::keyClick(tree, Qt::Key_Return);
  EXPECT_FALSE(tables->isExpanded());
  EXPECT_TRUE(prompts_.Messages.empty());

  form_->SqlQuery();
  ASSERT_EQ(form_->Pager()->Count(), 2);
  QTest::qWait(50);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
  MainTestFixture::Settle();
  EXPECT_EQ(form_->Pager()->Count(), 1);
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form_.get(), Qt::Key_W,
                  Qt::ControlModifier);
  MainTestFixture::Settle();
  EXPECT_EQ(form_->Pager()->Count(), 0);
}

TEST_F(KeyboardTest, ImportAndSessionButtonsLookDisabledWhileLoggedOff) {
  MakeMainForm();
  auto* import = form_->findChild<QToolButton*>("btnImport");
  auto* session = form_->findChild<QToolButton*>("btnSession");
  EXPECT_FALSE(import->isEnabled());
  EXPECT_FALSE(session->isEnabled());
  LogonTo(MakeDatabase("shop.db", kShopTables));
  EXPECT_TRUE(import->isEnabled());
  EXPECT_TRUE(session->isEnabled());
  form_->Logoff();
  EXPECT_FALSE(import->isEnabled());
}

TEST_F(KeyboardTest, ReadingWindowsCloseWithEscAndHaveAClose) {
  TShowLogDlg log;
  TSqlMessageForm message("Table created.", "create table t(a)");
  QWidget owner;
  auto* text = new TTextViewer(&owner);
  text->ShowText("some text");
  log.show();
  message.show();
  for (QWidget* window : std::initializer_list<QWidget*>{&log, &message, text}) {
    SCOPED_TRACE(window->objectName().toStdString());
    ASSERT_TRUE(Activate(window));
    ASSERT_NE(window->findChild<QPushButton*>("btnClose"), nullptr);
    // Esc reaches the window even from its text view.
    auto* view = window->findChild<QsciScintilla*>();
    ASSERT_NE(view, nullptr);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 2000));
  }
}

TEST_F(KeyboardTest, TabFollowsTheDialogsFromTopToBottom) {
  TSqliteLogonForm logon(prompts_);
  logon.SetLogon(db_->GetLogon());
  TStartTaskDlg start(TStartTaskCommands{});
  TSelectSourceFileTypeDlg type;
  for (QWidget* dialog : std::initializer_list<QWidget*>{&logon, &start, &type}) {
    SCOPED_TRACE(dialog->objectName().toStdString());
    dialog->show();
    QApplication::processEvents();
    EXPECT_EQ(TabOrderFaults(dialog), "");
    dialog->hide();
  }
}

TEST_F(KeyboardTest, StartTaskLinksShowWhereTheFocusIs) {
  TStartTaskDlg dialog(TStartTaskCommands{});
  ASSERT_TRUE(Activate(&dialog));
  auto* first = dialog.findChild<QCommandLinkButton*>("lnkWizard1To1");
  auto* second = dialog.findChild<QCommandLinkButton*>("lnkWizardNTo1");
  second->setFocus();
  const QImage without = first->grab().toImage();
  first->setFocus();
  ASSERT_TRUE(first->hasFocus());
  const QImage with = first->grab().toImage();
  EXPECT_NE(with, without);
  // Tab walks the links in the order they stand.
  QTest::keyClick(first, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), second);
}

}  // namespace
