// The JSON source page: tree, first selection, saved paths, settings and preview.
#include <Qsci/qsciscintilla.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include "json/JsonSourceOptions.h"
#include "ui/source/JsonSourceController.h"
#include "ui/source/JsonSourceUIPackage.h"
#include "ui/source/JsonSourceView.h"
#include "ui/source/OpenJsonDlg.h"
#include "ui/source/PreviewTableModel.h"
#include "ui/wizard/FileNameEdit.h"
#include "ui/wizard/WizardTestSupport.h"

namespace {

// Each fixture is a whole file's text that the tests write out with Put. This one is a top-level
// array of two objects, and the first object nests an object under "b", so it gives "2 Rows" and a
// first child with members a and b.
const char* kArrayFile = "[\n{\"a\":1,\"b\":{\"c\":2}},\n{\"a\":3}\n]\n";
// An object whose only member "data" holds the two records; the first selection is expected to
// land on that member, not on the root.
const char* kDataFile = "{\"data\":[{\"id\":1},{\"id\":2}]}";
// Two objects on separate lines with no enclosing array; the tests expect the same "[]" root and
// two rows as a real array.
const char* kLinesFile = "{\"a\":1,\"k\":\"x\"}\n{\"a\":2,\"k\":\"y\"}\n";
// The members a and b lead to an array, which gives a nested path that can be restored, and it has
// no member "x" for the failing case.
const char* kNestedFile = "{\"a\":{\"b\":[{\"x\":1}]},\"c\":{\"d\":1}}";
// Two orders hold three items in all, so recording on "items" gives 3 rows where the orders alone
// give 2.
const char* kOrdersFile =
    "{\"orders\":[{\"id\":1,\"items\":[{\"sku\":\"a\"},{\"sku\":\"b\"}]},{\"id\":2,\"items\":[{\"sku\":\"c\"}]}]}";

// Fixture: a dialog whose controls are bound into the package, and a controller given the options,
// the prompts and the package. Changes counts the controller's change callbacks, so a test can
// tell a user's choice from a load.
class TJsonPageTest : public TWizardTest {
 protected:
  // The controls are bound and the options and prompts are set before Init receives the package.
  void SetUp() override {
    TWizardTest::SetUp();
    Page = std::make_unique<TOpenJsonDlg>();
    Package.BindControls(Page.get());
    Controller.SetOptions(&Options);
    Controller.SetPrompts(Prompts);
    Controller.Init(&Package);
    // The callback ignores its sender argument and only counts calls.
    Controller.SetOnChange([this](QObject*) { ++Changes; });
  }
  // The view is reached through the controller after Init; tests drive the page through it.
  TJsonSourceView* View() const { return Controller.JsonView(); }
  // The tree's current item is the node the view selected or restored.
  QTreeWidgetItem* Current() const { return Package.tvNodes->currentItem(); }
  // Collects the first-column text of each direct child; a null item gives an empty list.
  static QStringList Children(QTreeWidgetItem* item) {
    QStringList names;
    for (int i = 0; item && i < item->childCount(); ++i) names << item->child(i)->text(0);
    return names;
  }

  // Members are destroyed in reverse order of declaration, so the dialog owned by Page outlives
  // the package and controller that point at its widgets.
  std::unique_ptr<TOpenJsonDlg> Page;
  TJsonSourceUIPackage Package;
  TJsonSourceOptions Options;
  TJsonSourceController Controller;
  int Changes = 0;
};

}  // namespace

// For each layout the case lists the expected root label, selected node, data item path and first
// child's members; every file holds two records, so the row label reads "2 Rows" each time.
TEST_F(TJsonPageTest, FirstSelectionFollowsTheFileLayout) {
  struct TCase {
    const char* Text;
    std::string Root, Selected, DataItem;
    QStringList FirstChildMembers;  // members under the root's first child
  };
  // A data item path starts from the root's label and adds "|" plus a member name for each step,
  // so kDataFile selects "{}|data".
  const TCase cases[] = {
      {kArrayFile, "[]", "[]", "[]", {"a", "b"}},
      {kDataFile, "{}", "data", "{}|data", {"{}"}},  // an array shows its first element
      {kLinesFile, "[]", "[]", "[]", {"a", "k"}},
  };
  // The same view loads each file in turn, so each case also checks that a reload replaces the
  // previous tree and selection.
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Text);
    View()->SetFileName(Put("f.json", k.Text));
    QTreeWidgetItem* root = Package.tvNodes->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0).toStdString(), k.Root);
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->text(0).toStdString(), k.Selected);
    EXPECT_EQ(View()->DataItem(), k.DataItem);
    EXPECT_EQ(Children(root->child(0)), k.FirstChildMembers);
    EXPECT_EQ(Package.lblRows->text(), "2 Rows");
  }
  EXPECT_TRUE(Messages.empty());
}

// A member step is written "|name" and an array element "^index", so the first element of the data
// array is "{}|data^0".
TEST_F(TJsonPageTest, NodePathsNameMembersAndElements) {
  View()->SetFileName(Put("f.json", kDataFile));
  QTreeWidgetItem* data = Package.tvNodes->topLevelItem(0)->child(0);
  Package.tvNodes->expandItem(data);
  ASSERT_EQ(data->childCount(), 1);
  EXPECT_EQ(TJsonSourceView::NodePath(data), "{}|data");
  EXPECT_EQ(TJsonSourceView::NodePath(data->child(0)), "{}|data^0");
  EXPECT_EQ(data->child(0)->childCount(), 0);  // read when first expanded
  Package.tvNodes->expandItem(data->child(0));
  EXPECT_EQ(Children(data->child(0)), QStringList{"id"});
  // Choosing a node in the tree makes it the data item and tells the controller.
  Package.tvNodes->setCurrentItem(data->child(0));
  EXPECT_EQ(View()->DataItem(), "{}|data^0");
  // Loading the file raised no change event; only the tree selection counts, and the controller
  // copies the path into Options.DataItem at once.
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(Options.DataItem, "{}|data^0");
}

// A path that fails partway leaves the deepest node it reached current, keeps the requested string
// as DataItem, and reports one message. For example, "[]^3" reaches "[]", which shows 1 child, so
// "[]" stays current and the message names count 1 and index 3.
TEST_F(TJsonPageTest, SavedPathsAreRestoredOrReported) {
  struct TCase {
    const char* Text;
    std::string Path, Current, Message;
  };
  // An empty Message means that no message at all is expected.
  const TCase cases[] = {
      {kNestedFile, "{}|a|b", "b", ""},
      {kArrayFile, "[]^0", "{}", ""},
      {kArrayFile, "[]^3", "[]", "Node \"[]\" child count is 1, index is 3"},
      {kArrayFile, "[]^-1", "[]", "Node \"[]\" child count is 1, index is -1"},
      {kNestedFile, "{}|x", "{}", "Node: \"x\" not exists."},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Path);
    View()->SetFileName(Put("f.json", k.Text));
    // Clearing after the load leaves only the messages that SetDataItem produces.
    Messages.clear();
    View()->SetDataItem(k.Path);
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->text(0).toStdString(), k.Current);
    EXPECT_EQ(View()->DataItem(), k.Path);
    EXPECT_EQ(Messages, k.Message.empty() ? std::vector<std::string>{} : std::vector<std::string>{k.Message});
  }
}

// "Use First Item" keeps Record On enabled and the other two array modes disable it; each pass
// switches back to check that it is enabled again.
TEST_F(TJsonPageTest, FlatArrayItemsAndChildTablesDisableRecordOn) {
  View()->SetFileName(Put("f.json", kOrdersFile));
  EXPECT_TRUE(Package.cbbRecordOn->isEnabled());
  for (const char* mode : {"Flat Array Items", "Child Tables"}) {
    View()->SetArrayDataMode(mode);
    EXPECT_FALSE(Package.cbbRecordOn->isEnabled()) << mode;
    View()->SetArrayDataMode("Use First Item");
    EXPECT_TRUE(Package.cbbRecordOn->isEnabled());
  }
  EXPECT_TRUE(Messages.empty());
}

// LoadSessionOptions fills the file, the data item, the sublevel and Record On from Options
// without calling the change callback, so Changes stays 0.
TEST_F(TJsonPageTest, SavedSubLevelAndRecordOnAreRestoredWithoutChangeEvents) {
  Options.SetSourceFile(Put("orders.json", kOrdersFile));
  Options.SetDataItem("{}|orders");
  Options.Sublevel = 2;
  Options.RecordOn = "items";
  Controller.LoadSessionOptions();
  EXPECT_EQ(Package.cbbSubLevel->currentText(), "2");
  EXPECT_EQ(Package.cbbRecordOn->currentText(), "items");
  EXPECT_EQ(Package.lblRows->text(), "3 Rows");  // one row per item
  EXPECT_EQ(Changes, 0);
  EXPECT_TRUE(Messages.empty());

  // Saving the page back keeps what was loaded.
  Controller.SaveSessionOptions();
  EXPECT_EQ(Options.DataItem, "{}|orders");
  EXPECT_EQ(Options.Sublevel, 2);
  EXPECT_EQ(Options.RecordOn, "items");
}

// Writes 25 records, each with a 700-character text. The preview holds only the first 20 rows and
// cuts each value to 600 characters, while the row label still counts all 25.
TEST_F(TJsonPageTest, PreviewShowsTwentyRowsWithValuesCut) {
  std::string text = "[\n";
  // The ternary puts a comma before every record but the first, so the text stays a valid array.
  for (int i = 0; i < 25; ++i)
    text +=
        std::string(i ? "," : "") + "{\"n\":" + std::to_string(i) + ",\"long\":\"" + std::string(700, 'x') + "\"}\n";
  View()->SetFileName(Put("many.json", text + "]\n"));
  TPreviewTableModel* model = View()->PreviewModel();
  EXPECT_EQ(model->Headers(), (QStringList{"n", "long"}));
  ASSERT_EQ(model->rowCount(), 20);
  // The twentieth row has n = 19, so the preview keeps the file's order.
  EXPECT_EQ(model->Rows()[19][0], "19");
  EXPECT_EQ(model->Rows()[0][1].size(), 600);
  EXPECT_EQ(Package.lblRows->text(), "25 Rows");
}

// kOrdersFile is loaded first so the refused settings are judged against a real tree; each case
// runs one action and expects exactly one message.
TEST_F(TJsonPageTest, RefusedInputsShowTheirMessages) {
  View()->SetFileName(Put("f.json", kOrdersFile));
  struct TCase {
    std::function<void()> Act;
    std::string Message;
  };
  const TCase cases[] = {
      {[&] { View()->SetFileName(Path("missing.json")); }, "Json File: \"" + Path("missing.json") + "\" not exists."},
      {[&] { View()->SetSubLevel(11); }, "Can not set SubLevel to \"11\"."},
      {[&] { View()->SetRecordOn("nothing"); }, "Can not set Record On \"nothing\"."},
      {[&] { View()->SetArrayDataMode("Some Items"); }, "Can not set Array Data \"Some Items\"."},
      {[&] { EXPECT_FALSE(View()->Validate()); }, "Json File: \"" + Path("missing.json") + "\" not exists."},
      {[&] {
         // An empty file name gives its own message, not the one for a missing file.
         Package.edtDataFile->SetFileName("");
         EXPECT_FALSE(View()->Validate());
       },
       "Please select data file."},
  };
  for (const TCase& k : cases) {
    Messages.clear();
    k.Act();
    EXPECT_EQ(Messages, std::vector<std::string>{k.Message});
  }
}

// Typing into the line edit and emitting editingFinished loads the file as a user would. The third
// line `{"a":}` has its unexpected `}` at column 6, and the message starts with the path and a
// colon.
TEST_F(TJsonPageTest, ParseErrorIsShownAndThePageStaysUsable) {
  std::string broken = Put("broken.json", "[\n{\"a\":1},\n{\"a\":}\n]\n");
  Package.edtDataFile->LineEdit()->setText(QString::fromStdString(broken));
  emit Package.edtDataFile->LineEdit()->editingFinished();
  ASSERT_EQ(Messages.size(), 1u);
  // rfind(x, 0) == 0 checks that the message starts with x.
  EXPECT_EQ(Messages[0].rfind(broken + ": ", 0), 0u) << Messages[0];
  EXPECT_NE(Messages[0].find("line 3, col 6"), std::string::npos) << Messages[0];

  // After the parse error a good file loads with no message and its rows are counted.
  Messages.clear();
  View()->SetFileName(Put("good.json", kArrayFile));
  EXPECT_TRUE(Messages.empty());
  EXPECT_EQ(Package.lblRows->text(), "2 Rows");
}

TEST_F(TJsonPageTest, ShowAsSwitchesBetweenTreeAndFileText) {
  View()->SetFileName(Put("f.json", kArrayFile));
  // isVisible is false for widgets whose window is not shown, so the dialog must be shown before
  // visibility can be checked.
  Page->show();
  EXPECT_TRUE(Package.tvNodes->isVisible());
  EXPECT_FALSE(Package.edtFileContent->isVisible());
  Package.cbbShowAs->setCurrentText("File");
  EXPECT_FALSE(Package.tvNodes->isVisible());
  EXPECT_TRUE(Package.edtFileContent->isVisible());
  EXPECT_TRUE(Package.edtFileContent->isReadOnly());
  // In "File" mode the editor holds the file's own text, so the nested object appears exactly as
  // written.
  EXPECT_TRUE(Package.edtFileContent->text().contains("\"b\":{\"c\":2}"));
}

// Uses only the base fixture: with set type "SetTypeNTo1", set before binding, the file edit is
// disabled and Validate passes with no file name.
TEST_F(TWizardTest, FirstFileOfASetHasNoFileEditToCheck) {
  TOpenJsonDlg page;
  TJsonSourceUIPackage package;
  package.SetSetType("SetTypeNTo1");
  package.BindControls(&page);
  EXPECT_FALSE(package.edtDataFile->isEnabled());
  TJsonSourceView view(Prompts, &package);
  EXPECT_TRUE(view.Validate());
}
