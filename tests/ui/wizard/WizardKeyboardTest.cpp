// The wizard from the keyboard: each page opens with the keys in its first
// field, buttons carry mnemonics, and Tab walks a page as it reads.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <set>

#include "ui/FocusOrder.h"
#include "ui/convert/OutputDlg.h"
#include "ui/convert/PreviewSummaryDlg.h"
#include "ui/destination/SetTableDlg.h"
#include "ui/source/OpenFolderDlg.h"
#include "ui/source/OpenJsonDlg.h"
#include "ui/source/OpenUrlDlg.h"
#include "ui/wizard/1To1Wizard.h"
#include "ui/wizard/NTo1Wizard.h"
#include "ui/wizard/WizardPagesTestSupport.h"
#include "ui/wizard/WizardWindow.h"

namespace {

// Kind "N" builds the N-to-1 wizard over "JsonSetToTable". Any other kind, such as "Url" or
// "File", becomes the source store type of a "JsonToTable" 1-to-1 wizard. SetShowModal(false) is
// set before returning, so the tests can show and close the window themselves.
std::unique_ptr<TConvertWizard> MakeKeyboardWizard(const std::string& kind, TPrompts& prompts) {
  std::unique_ptr<TConvertWizard> wizard;
  if (kind == "N") {
    wizard = std::make_unique<TNTo1Wizard>(TConvertTypeOptions("JsonSetToTable"), prompts);
  } else {
    TConvertTypeOptions type("JsonToTable");
    type.SourceStoreType = kind;
    wizard = std::make_unique<T1To1Wizard>(type, prompts);
  }
  wizard->SetShowModal(false);
  return wizard;
}

// The focused control is name or lies inside the control of that name.
bool FocusIn(QWidget* window, const char* name) {
  // This is false when nothing has focus or when no child has that object name. The isAncestorOf
  // check accepts a composite field whose inner widget holds the focus.
  QWidget* focus = window->focusWidget();
  QWidget* named = window->findChild<QWidget*>(name);
  return focus && named && (focus == named || named->isAncestorOf(focus));
}

// Each case pairs a wizard kind with the object name of the field that should hold focus. Focus is
// only checked after the window is active. On failure the message names the focused widget, or
// "none".
TEST_F(TWizardPagesTest, EachWizardOpensWithTheKeysInItsFirstField) {
  const std::pair<const char*, const char*> cases[] = {
      {"Url", "edtUrl"}, {"File", "edtDataFile"}, {"N", "edtDataFolder"}};
  for (const auto& [kind, field] : cases) {
    SCOPED_TRACE(kind);
    auto wizard = MakeKeyboardWizard(kind, Prompts);
    TWizardWindow* window = wizard->Window();
    window->show();
    window->activateWindow();
    // If the window never becomes active, the focus check would mean nothing, so the test stops
    // here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_TRUE(FocusIn(window, field)) << (window->focusWidget() ? window->focusWidget()->objectName().toStdString()
                                                                  : "none");
    // Each window is closed before the next kind is built, so only one wizard window competes for
    // activation.
    window->close();
  }
  // Typing goes into the URL field, and Return is Next.
  auto url = MakeKeyboardWizard("Url", Prompts);
  url->Window()->show();
  url->Window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(url->Window()));
  // The keys go to whatever widget the application reports as focused. Reading the text back from
  // UrlPage() therefore proves that focus sat in the URL field.
  QTest::keyClicks(QApplication::focusWidget(), "http://127.0.0.1:9/none.json");
  // The static_cast holds because kind "Url" builds a T1To1Wizard in MakeKeyboardWizard.
  EXPECT_EQ(static_cast<T1To1Wizard*>(url.get())->UrlPage()->Url(), "http://127.0.0.1:9/none.json");
  url->Window()->close();
}

// The ampersand in each caption marks its mnemonic letter. "Save Sess&ion" uses i.
TEST_F(TWizardPagesTest, WizardButtonsHaveMnemonics) {
  auto wizard = MakeKeyboardWizard("File", Prompts);
  EXPECT_EQ(wizard->Window()->BackButton()->text(), "&Back");
  EXPECT_EQ(wizard->Window()->NextButton()->text(), "&Next");
  // The convert page is built on its own, outside any wizard, and its buttons are found by object
  // name.
  TOutputDlg convert(Prompts);
  QStringList captions;
  for (const char* name : {"btnBack", "btnStop", "btnClose", "btnSaveConfig", "btnView"})
    captions << convert.findChild<QPushButton*>(name)->text();
  // Joining the captions with '|' lets one comparison report all five captions in their order.
  EXPECT_EQ(captions.join('|'), "&Back|&Stop|&Close|Save Sess&ion|&View");
  // Alt+N on a shown page is Next.
  wizard->Window()->show();
  wizard->Window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(wizard->Window()));
  // No data file has been chosen, so the Next reached through Alt+N refuses and records its prompt
  // instead of moving on.
  QTest::keyClick(wizard->Window(), Qt::Key_N, Qt::AltModifier);
  // A mnemonic presses the button as a click shown on the screen, a moment later.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !Messages.empty(); }, 2000));
  EXPECT_EQ(Messages, (std::vector<std::string>{"Please select data file."}));
  wizard->Window()->close();
}

// Six page types are added to one window and shown in turn. The TabOrderFaults report must be
// empty for each page.
TEST_F(TWizardPagesTest, TabFollowsEveryPageFromTopToBottom) {
  std::vector<std::pair<std::string, TWizardDlg*>> pages = {
      {"Url", new TOpenUrlDlg("Json", Prompts)}, {"Source", new TOpenJsonDlg()},
      {"Folder", new TOpenFolderDlg("*.json")},  {"Target", new TSetTableDlg()},
      {"Summary", new TPreviewSummaryDlg()},     {"Convert", new TOutputDlg(Prompts)},
  };
  TWizardWindow window(Prompts);
  for (auto& [name, page] : pages) window.AddPage(page);
  // A fixed 900 by 620 size keeps the layout, and with it the top-to-bottom reading order, the
  // same on every run.
  window.resize(900, 620);
  window.show();
  for (auto& [name, page] : pages) {
    SCOPED_TRACE(name);
    window.ShowPage(page);
    // Pending events are processed so the newly shown page has laid out before its tab chain is
    // read.
    QApplication::processEvents();
    EXPECT_EQ(TabOrderFaults(&window), "");
  }
  window.close();
}

}  // namespace

namespace {

// A control a screen reader can name: its own name, its text, or a label
// that is its buddy.
std::string Unnamed(QWidget* window) {
  // Label buddies and their focus proxies are both collected, because the tab chain may hold
  // either one.
  std::set<QWidget*> buddied;
  for (QLabel* label : window->findChildren<QLabel*>())
    if (QWidget* buddy = label->buddy()) {
      buddied.insert(buddy);
      if (buddy->focusProxy()) buddied.insert(buddy->focusProxy());
    }
  std::string unnamed;
  // Each widget in the tab chain needs one of four things: an accessible name, a label buddy,
  // button text with something left after removing dots, or a buddied parent. Without these it is
  // unnamed. A button captioned "..." therefore counts as unnamed.
  for (QWidget* w : TabChain(window)) {
    if (!w->accessibleName().isEmpty() || buddied.count(w)) continue;
    if (auto* button = qobject_cast<QAbstractButton*>(w); button && !button->text().remove('.').isEmpty()) continue;
    if (w->parentWidget() && buddied.count(w->parentWidget())) continue;
    // Each unnamed widget is appended as objectName(ClassName) followed by a space. An empty
    // result means every control passed.
    unnamed += w->objectName().toStdString() + "(" + w->metaObject()->className() + ") ";
  }
  return unnamed;
}

// The same six pages as the Tab test are checked one at a time inside one wizard window.
TEST_F(TWizardPagesTest, EveryControlOfAPageHasAName) {
  std::vector<std::pair<std::string, TWizardDlg*>> pages = {
      {"Url", new TOpenUrlDlg("Json", Prompts)}, {"Source", new TOpenJsonDlg()},
      {"Folder", new TOpenFolderDlg("*.json")},  {"Target", new TSetTableDlg()},
      {"Summary", new TPreviewSummaryDlg()},     {"Convert", new TOutputDlg(Prompts)},
  };
  TWizardWindow window(Prompts);
  for (auto& [name, page] : pages) window.AddPage(page);
  window.show();
  for (auto& [name, page] : pages) {
    SCOPED_TRACE(name);
    window.ShowPage(page);
    QApplication::processEvents();
    EXPECT_EQ(Unnamed(&window), "");
  }
  window.close();
}

}  // namespace
