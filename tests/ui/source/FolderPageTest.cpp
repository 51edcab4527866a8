// The folder page and the N-to-1 wizard's first two pages.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "engine/ConvertSession.h"
#include "json/FolderChoiceOptions.h"
#include "json/JsonSourceOptions.h"
#include "ui/source/FolderChoiceController.h"
#include "ui/source/FolderChoiceUIPackage.h"
#include "ui/source/FolderChoiceView.h"
#include "ui/source/JsonSourceController.h"
#include "ui/source/JsonSourceUIPackage.h"
#include "ui/source/JsonSourceView.h"
#include "ui/source/OpenFolderDlg.h"
#include "ui/wizard/ConvertSessionViewConfiguration.h"
#include "ui/wizard/FileNameEdit.h"
#include "ui/wizard/NTo1Wizard.h"
#include "ui/wizard/SourceSetControllers.h"
#include "ui/wizard/WizardPagesTestSupport.h"

namespace {

// Creates an empty a.json, a b.json, a c.dat and a nested sub/d.json. Init runs only after the
// page is bound to the package and the controller has its options and prompts.
class TFolderPageTest : public TWizardPagesTest {
 protected:
  void SetUp() override {
    TWizardPagesTest::SetUp();
    Put("in/a.json", "");
    Put("in/b.json", "[{\"id\":1}]");
    Put("in/c.dat", "[{\"id\":2}]");
    Put("in/sub/d.json", "[{\"id\":3}]");
    Package.BindControls(&Page);
    Controller.SetOptions(&Options);
    Controller.SetPrompts(Prompts);
    Controller.Init(&Package);
  }
  TFolderChoiceView* View() const { return Controller.FolderView(); }

  // The page's filter list; the tests expect its first entry, *.json, to be selected at start.
  TOpenFolderDlg Page{"*.json;*.dat;*.*"};
  TFolderChoiceUIPackage Package;
  TFolderChoiceOptions Options;
  TFolderChoiceController Controller;
};

}  // namespace

TEST_F(TFolderPageTest, PreviewCountsTheFilesAndSkipsAnEmptyFirst) {
  // At the top level, *.json matches a.json and b.json, so the count is 2. b.json is named first
  // because a.json is empty.
  EXPECT_EQ(Package.cbbFilter->currentText(), "*.json");
  View()->SetDataFolder(Path("in"));
  Package.btnPreview->click();
  EXPECT_EQ(Package.lblFileCount->text(), "Files : 2");
  EXPECT_EQ(Package.lblFirstFile->text().toStdString(), "First File : " + Path("in/b.json"));

  // Any change clears the last scan and shows the preview hint; the recursive scan adds
  // sub/d.json, giving 3.
  Package.chkRecursive->setChecked(true);
  EXPECT_EQ(Package.lblFileCount->text(), "Files :");  // a change drops the last scan
  EXPECT_EQ(Package.lblFirstFile->text(), "First File :");
  EXPECT_FALSE(Package.hintPreview->isHidden());
  EXPECT_EQ(Package.hintPreview->text(), "Click \"Preview\" button to see the chanage");
  Package.btnPreview->click();
  EXPECT_EQ(Package.lblFileCount->text(), "Files : 3");
  EXPECT_TRUE(Messages.empty());
}

TEST_F(TFolderPageTest, SwitchesEnableTheirDependents) {
  // Dependent controls start disabled and are enabled by their switches.
  EXPECT_FALSE(Package.chkWithoutExt->isEnabled());
  EXPECT_FALSE(Package.edtMoveToFolder->isEnabled());
  Package.chkFileNameAsColumn->setChecked(true);
  Package.chkMoveFiles->setChecked(true);
  EXPECT_TRUE(Package.chkWithoutExt->isEnabled());
  EXPECT_TRUE(Package.edtMoveToFolder->isEnabled());
  EXPECT_TRUE(Package.lblMoveToFolder->isEnabled());
}

TEST_F(TFolderPageTest, LeavingChecksFolderMoveTargetAndMatches) {
  std::filesystem::create_directories(Path("done"));
  struct TCase {
    std::string Folder, Filter;
    bool Move;
    std::string MoveTo, Message;
  };
  // Each case breaks one rule and expects exactly that rule's message; the last case passes.
  const TCase cases[] = {
      {"", "*.json", false, "", "Please select data folder."},
      {Path("in"), "*.json", true, "", "Please select Move To Folder."},
      {Path("in"), "*.json", true, Path("gone"), "The Move To Folder \"" + Path("gone") + "\" not exists."},
      {Path("in"), "*.json", true, Path("in"), "The Move To Folder can not same to Data Folder."},
      {Path("in/sub"), "*.dat", false, "", "No *.dat file in this folder."},
      {Path("in"), "*.json", true, Path("done"), ""},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Message);
    Messages.clear();
    View()->SetDataFolder(k.Folder);
    View()->SetFilter(k.Filter);
    View()->SetMoveFiles(k.Move);
    View()->SetMoveToFolder(k.MoveTo);
    // ValidateAll returns true exactly when no message is expected.
    EXPECT_EQ(Controller.ValidateAll(), k.Message.empty());
    EXPECT_EQ(Messages, k.Message.empty() ? std::vector<std::string>{} : std::vector<std::string>{k.Message});
  }
  // After the passing case, the options hold the move target and a scan of the 2 matching files.
  EXPECT_EQ(Options.MoveToFolder, Path("done"));
  EXPECT_EQ(Options.GetItemCount(), 2);  // scanned before leaving
}

TEST_F(TFolderPageTest, FolderNextLoadsTheFirstFileIntoTheFirstFilePage) {
  TNTo1Wizard wizard(TConvertTypeOptions("JsonSetToTable"), Prompts);
  // Without modal showing, the pages can be driven directly through Next and Back.
  wizard.SetShowModal(false);
  auto* folder = wizard.FolderPage()->findChild<TFileNameEdit*>("edtDataFolder");
  folder->SetFileName(QString::fromStdString(Path("in/sub")));
  wizard.FolderPage()->findChild<QComboBox*>("cbbFilter")->setCurrentText("*.dat");
  // in/sub holds no .dat file, so Next stays on the folder page and shows one message.
  wizard.FolderPage()->Next();
  EXPECT_EQ(Messages, std::vector<std::string>{"No *.dat file in this folder."});
  EXPECT_EQ(wizard.CurrentPage(), wizard.FolderPage());

  Messages.clear();
  folder->SetFileName(QString::fromStdString(Path("in")));
  wizard.FolderPage()->findChild<QComboBox*>("cbbFilter")->setCurrentText("*.json");
  wizard.FolderPage()->Next();
  EXPECT_TRUE(Messages.empty());
  ASSERT_EQ(wizard.CurrentPage(), wizard.FirstFilePage());
  // Moving on loads b.json, the first non-empty match, into the first-file page. It also locks
  // that page's file box and sets the session's source file.
  auto* first = static_cast<TJsonSourceController*>(wizard.ViewConfiguration()->SourceSet()->SourceController());
  EXPECT_EQ(first->JsonView()->GetFileName(), Path("in/b.json"));
  EXPECT_FALSE(first->JsonView()->Package()->edtDataFile->isEnabled());
  EXPECT_EQ(static_cast<TJsonSourceOptions*>(wizard.Session()->SourceOptions())->SourceFile, Path("in/b.json"));

  wizard.FirstFilePage()->Next();
  EXPECT_EQ(wizard.CurrentPage(), wizard.TargetPage());

  // Back to the folder and on again: the first file keeps the chosen node.
  first->JsonView()->SetDataItem("[]^0");
  wizard.TargetPage()->Back();
  wizard.FirstFilePage()->Back();
  wizard.FolderPage()->Next();
  EXPECT_EQ(first->JsonView()->DataItem(), "[]^0");
}
