// Page order, steps, Back / Next / Cancel and replaying saved sessions.
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <fstream>

#include "engine/ConvertSession.h"
#include "json/JsonSourceOptions.h"
#include "ui/source/JsonSourceController.h"
#include "ui/source/JsonSourceView.h"
#include "ui/source/OpenUrlDlg.h"
#include "ui/wizard/1To1Wizard.h"
#include "ui/wizard/ConvertSessionViewConfiguration.h"
#include "ui/wizard/ImportWizards.h"
#include "ui/wizard/NTo1Wizard.h"
#include "ui/wizard/SourceSetControllers.h"
#include "ui/wizard/WizardPagesTestSupport.h"
#include "ui/wizard/WizardWindow.h"

namespace {

// Builds a "JsonToTable" conversion with the given source store, for example "File" or "Url".
TConvertTypeOptions OneToOne(const std::string& store) {
  TConvertTypeOptions type("JsonToTable");
  type.SourceStoreType = store;
  return type;
}

// "N" yields the N-to-1 wizard; any other kind yields a 1-to-1 wizard for that store. Modal
// showing is turned off.
std::unique_ptr<TConvertWizard> MakeWizard(const std::string& kind, TPrompts& prompts) {
  std::unique_ptr<TConvertWizard> wizard;
  if (kind == "N")
    wizard = std::make_unique<TNTo1Wizard>(TConvertTypeOptions("JsonSetToTable"), prompts);
  else
    wizard = std::make_unique<T1To1Wizard>(OneToOne(kind), prompts);
  wizard->SetShowModal(false);
  return wizard;
}

// The captions come in the order of Pages(), which is the wizard's page order.
std::vector<std::string> Captions(const TConvertWizard& wizard) {
  std::vector<std::string> captions;
  for (auto* page : wizard.Pages()) captions.push_back(page->Caption().toStdString());
  return captions;
}

std::vector<bool> BackHidden(const TConvertWizard& wizard) {
  std::vector<bool> hidden;
  for (auto* page : wizard.Pages()) hidden.push_back(page->BackHidden());
  return hidden;
}

// A single KeyPress is delivered synchronously with sendEvent, with no release. The window need
// not be active or shown on screen.
void Key(QWidget* target, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &press);
}

}  // namespace

// Each case gives, per page, the caption, whether Back is hidden, and the step comment. The N
// wizard keeps Back visible even on its first page, while the File and Url wizards hide it there.
TEST_F(TWizardPagesTest, PagesStepsAndBackButtonsPerWizard) {
  struct TCase {
    std::string Kind;
    std::vector<std::string> Captions;
    std::vector<bool> BackHidden;
    std::vector<std::string> Comments;
  };
  const TCase cases[] = {
      {"File",
       {"Source", "Target", "Summary", "Convert"},
       {true, false, false, false},
       {"Open Source", "Set Target", "Summary", "Convert Data"}},
      {"Url",
       {"Url", "Source", "Target", "Summary", "Convert"},
       {true, false, false, false, false},
       {"Open Url", "Config Source", "Set Target", "Summary", "Convert Data"}},
      {"N",
       {"Open Source", "Source Config", "Target", "Summary", "Convert"},
       {false, false, false, false, false},
       {"Open Source Set", "Config Source", "Set Target", "Summary", "Convert Data"}},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Kind);
    auto wizard = MakeWizard(k.Kind, Prompts);
    EXPECT_EQ(Captions(*wizard), k.Captions);
    EXPECT_EQ(BackHidden(*wizard), k.BackHidden);
    std::vector<std::string> comments;
    for (const auto& step : wizard->StepList()) comments.push_back(step.second);
    EXPECT_EQ(comments, k.Comments);
    // A new wizard starts on its first page, titled with that page's caption.
    EXPECT_EQ(wizard->CurrentPage(), wizard->Pages().front());
    EXPECT_EQ(wizard->Window()->windowTitle().toStdString(), k.Captions.front());
    // isVisibleTo is used because the window is never shown in this test.
    EXPECT_EQ(wizard->Window()->BackButton()->isVisibleTo(wizard->Window()), !k.BackHidden.front());
  }
}

TEST_F(TWizardPagesTest, BackGoesToThePreviousPageAndNowhereFromTheFirst) {
  auto url = MakeWizard("Url", Prompts);
  // ShowPage jumps straight to the second page, so the Back click alone has to return to the
  // first.
  auto& pages = url->Pages();
  url->Window()->ShowPage(pages[1]);
  url->Window()->BackButton()->click();
  EXPECT_EQ(url->CurrentPage(), pages[0]);

  auto folder = MakeWizard("N", Prompts);
  // Back on the N wizard's first page leaves it where it is, even though that page shows its Back
  // button. From page 3, Back goes to page 2.
  folder->Pages()[0]->Back();
  EXPECT_EQ(folder->CurrentPage(), folder->Pages()[0]);
  folder->Window()->ShowPage(folder->Pages()[3]);
  folder->Pages()[3]->Back();
  EXPECT_EQ(folder->CurrentPage(), folder->Pages()[2]);
}

// Every kind and every page is tried with three ways of leaving: 0 is the Cancel button, 1 is
// Escape, 2 is close(). The File wizard's 4 pages give 12 runs. Each run builds a fresh wizard so
// a closed one never carries into the next.
TEST_F(TWizardPagesTest, CancelEscapeOrClosingAnyPageEndsTheWizard) {
  for (const char* kind : {"File", "Url", "N"}) {
    // A throwaway wizard is built only to count the pages of this kind.
    size_t count = MakeWizard(kind, Prompts)->Pages().size();
    for (size_t i = 0; i < count; ++i) {
      for (int how = 0; how < 3; ++how) {
        SCOPED_TRACE(std::string(kind) + " page " + std::to_string(i) + " way " + std::to_string(how));
        auto wizard = MakeWizard(kind, Prompts);
        TWizardWindow* window = wizard->Window();
        window->show();
        window->ShowPage(wizard->Pages()[i]);
        if (how == 0) window->CancelButton()->click();
        if (how == 1) Key(window, Qt::Key_Escape);
        if (how == 2) window->close();
        EXPECT_TRUE(wizard->Closed());
        EXPECT_FALSE(window->isVisible());
      }
    }
  }
}

// Return on the empty URL page acts as Next, which asks for a URL and stays.
TEST_F(TWizardPagesTest, EnterIsNext) {
  auto wizard = MakeWizard("Url", Prompts);
  wizard->Window()->show();
  Key(wizard->Window(), Qt::Key_Return);
  EXPECT_EQ(Messages, (std::vector<std::string>{"Please enter URL."}));
  wizard->Window()->close();
}

// With no file chosen, Next shows one message and stays on the first page. Once a file is set,
// Next moves to the target page and copies the file into the session's source options.
TEST_F(TWizardPagesTest, SourceNextNeedsAValidFileThenGoesToTarget) {
  auto wizard = MakeWizard("File", Prompts);
  wizard->Pages()[0]->Next();
  EXPECT_EQ(Messages, (std::vector<std::string>{"Please select data file."}));
  EXPECT_EQ(wizard->CurrentPage(), wizard->Pages()[0]);

  std::string file = Put("a.json", "[{\"id\":1},{\"id\":2}]\n");
  // The cast assumes that the File wizard's source controller is a TJsonSourceController.
  auto* source = static_cast<TJsonSourceController*>(wizard->ViewConfiguration()->SourceSet()->SourceController());
  source->SetSourceFileName(file);
  wizard->Pages()[0]->Next();
  EXPECT_EQ(wizard->CurrentPage(), wizard->TargetPage());
  EXPECT_EQ(static_cast<TJsonSourceOptions*>(wizard->Session()->SourceOptions())->SourceFile, file);
}

TEST_F(TWizardPagesTest, SavedFileSessionOpensOnSummaryWithLoadedPagesBehind) {
  std::string data = Put("orders.json", "{\"data\":[{\"id\":1,\"items\":[{\"sku\":\"a\"}]}]}");
  std::string sessionFile = Path("orders.jif");
  {
    auto wizard = MakeWizard("File", Prompts);
    auto* options = static_cast<TJsonSourceOptions*>(wizard->Session()->SourceOptions());
    options->SetSourceFile(data);
    options->SetDataItem("{}|data");
    options->Sublevel = 2;
    options->RecordOn = "items";
    wizard->Session()->SaveToFile(sessionFile);
  }
  auto wizard = MakeWizard("File", Prompts);
  // Loading a file session opens on the Summary page. That page is index 2 of the File wizard, so
  // two Backs lead to page 0.
  wizard->LoadSession(sessionFile);
  EXPECT_EQ(wizard->CurrentPage(), wizard->SummaryPage());
  // The stand-in counts; the real Summary page shows the session's text.
  if (auto* stub = dynamic_cast<TStubSummaryDlg*>(wizard->SummaryPage()))
    EXPECT_EQ(stub->Shown, 1);
  else
    EXPECT_TRUE(wizard->SummaryPage()->findChild<QPlainTextEdit*>("memSummary")->toPlainText().startsWith("From : "));
  wizard->CurrentPage()->Back();
  wizard->CurrentPage()->Back();
  EXPECT_EQ(wizard->CurrentPage(), wizard->Pages()[0]);
  auto* source = static_cast<TJsonSourceController*>(wizard->ViewConfiguration()->SourceSet()->SourceController());
  EXPECT_EQ(source->JsonView()->GetFileName(), data);
  EXPECT_EQ(source->JsonView()->DataItem(), "{}|data");
  EXPECT_EQ(source->JsonView()->GetSubLevel(), 2);
  EXPECT_EQ(source->JsonView()->GetRecordOn(), "items");
  // No message means that replaying the session raised no prompt.
  EXPECT_TRUE(Messages.empty());
}

TEST_F(TWizardPagesTest, SavedUrlSessionOpensOnTheUrlPage) {
  std::string data = Put("fetched.json", "[{\"a\":1}]");
  std::string sessionFile = Path("url.jif");
  {
    auto wizard = MakeWizard("Url", Prompts);
    auto* options = static_cast<TJsonSourceOptions*>(wizard->Session()->SourceOptions());
    options->SetSourceFile(data);
    options->SourceUrl = "http://127.0.0.1:9/fetched.json";
    wizard->Session()->SaveToFile(sessionFile);
  }
  // The store type is read from the session file itself, so the rebuilt wizard has the URL page.
  auto wizard = std::make_unique<T1To1Wizard>(OneToOne(TConvertTypeOptions::ReadSourceStoreType(sessionFile)), Prompts);
  wizard->SetShowModal(false);
  wizard->LoadSession(sessionFile);
  ASSERT_NE(wizard->UrlPage(), nullptr);
  EXPECT_EQ(wizard->CurrentPage(), wizard->UrlPage());
  EXPECT_EQ(wizard->UrlPage()->Url(), "http://127.0.0.1:9/fetched.json");
  EXPECT_EQ(wizard->UrlPage()->DataFile(), data);
}

// Each launcher runs its wizard modally. A zero-delay timer fires inside that modal loop, reads
// the title of the active modal widget, and closes it so launch() returns. The session launcher
// opens on Summary; the others open on their first page.
TEST_F(TWizardPagesTest, LaunchersShowTheWizardModallyUntilItCloses) {
  std::string sessionFile = Path("empty.jin");
  // The session is saved from an untouched N wizard, so only its page flow is being tested.
  MakeWizard("N", Prompts)->Session()->SaveToFile(sessionFile);
  const std::pair<std::function<void()>, std::string> cases[] = {
      {[this] { RunImport1To1Wizard(nullptr, Prompts, "File"); }, "Source"},
      {[this] { RunImport1To1Wizard(nullptr, Prompts, "Url"); }, "Url"},
      {[this] { RunImportNTo1Wizard(nullptr, Prompts); }, "Open Source"},
      {[&, this] { OpenNTo1SessionWizard(nullptr, Prompts, sessionFile); }, "Summary"},
  };
  for (const auto& [launch, title] : cases) {
    std::string seen;
    QTimer::singleShot(0, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      // A failing ASSERT here returns only from the lambda. In that case seen stays empty, and the
      // comparison after launch() reports the failure.
      ASSERT_NE(modal, nullptr);
      seen = modal->windowTitle().toStdString();
      modal->close();
    });
    launch();
    EXPECT_EQ(seen, title);
  }
}

// A JSON file named on the command line: the one-file wizard opens on it.
TEST_F(TWizardPagesTest, FileWizardOpensWithTheFileAsItsSource) {
  const std::string data = Path("orders.json");
  std::ofstream(data) << R"([{"id":1},{"id":2}])";
  std::string title, file;
  // Reading the file turns the event loop before the wizard is modal: wait for it.
  QTimer poll;
  // The timer polls every 10 ms until a modal widget exists. It stops before closing that widget,
  // so it cannot close a second one. A path is recorded only if some line edit shows exactly the
  // file passed in.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    poll.stop();
    title = modal->windowTitle().toStdString();
    for (QLineEdit* edit : modal->findChildren<QLineEdit*>())
      if (edit->text().toStdString() == data) file = data;
    modal->close();
  });
  poll.start(10);
  RunImportFileWizard(nullptr, Prompts, data);
  EXPECT_EQ(title, "Source");
  EXPECT_EQ(file, data);
}
