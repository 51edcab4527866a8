// A window import in the "Child Tables" array mode from start to end: the
// source page's Array Data list, New on the Target page (the parent and its
// child tables made together), then the run from the Summary page.
#include <QComboBox>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <fstream>

#include "json/JsonReader.h"
#include "ui/common/RecordingPrompts.h"
#include "ui/convert/RunTestSupport.h"
#include "ui/destination/CreateTableDlg.h"
#include "ui/destination/CreateTableScanWait.h"
#include "ui/destination/CreateTableWindow.h"
#include "ui/destination/DestTableController.h"
#include "ui/destination/DestTableView.h"
#include "ui/destination/TableDestController.h"
#include "ui/wizard/1To1Wizard.h"
#include "ui/wizard/ConvertDlg.h"
#include "ui/wizard/ConvertSessionViewConfiguration.h"
#include "ui/wizard/DestSetControllers.h"
#include "ui/wizard/SourceController.h"
#include "ui/wizard/SourceSetControllers.h"
#include "ui/wizard/SummaryDlg.h"
#include "ui/wizard/WizardWindow.h"

namespace {

// OK once the pass over the records, started with the dialog, has ended.
class TOkWhenScanned : public TCreateTableWindow {
 public:
  using TCreateTableWindow::TCreateTableWindow;

 protected:
  // Confirm runs whether or not the scan ended; a scan that did not end shows up only as a failed
  // expectation.
  void Show(TCreateTableDlg& dialog) override {
    EXPECT_TRUE(ShowAndWaitForScan(dialog));
    dialog.Confirm();
  }
};

class ChildTablesWizardRun : public RunTest {};

TEST_F(ChildTablesWizardRun, NewTableAndRunFillTheParentAndItsChildTables) {
  // The database starts with one unrelated table, other, so the orders tables come only from New.
  LogOn("CREATE TABLE other (x)");
  // Records 1 to 3 carry items arrays of 2, 1 and 1 elements and tags arrays of 1, 0 and 1, while
  // record 4 has neither; that gives the 4, 4 and 2 rows expected below.
  std::ofstream(Path("orders.json"))
      << R"({"id": 1, "customer": "Ada", "items": [{"sku": "A", "qty": 2}, {"sku": "B", "qty": 1}], "tags": ["new"]}
{"id": 2, "customer": "Grace", "items": [{"sku": "C", "qty": 5}], "tags": []}
{"id": 3, "customer": "Linus", "items": [{"sku": "D", "qty": 1}], "tags": ["gift"]}
{"id": 4, "customer": "Barbara"}
)";
  TRecordingPrompts prompts;
  TConvertTypeOptions type("JsonToTable");
  type.SourceStoreType = "File";
  T1To1Wizard wizard(type, prompts);
  // Not showing modally keeps the wizard from blocking, so the test can click its buttons in turn.
  wizard.SetShowModal(false);
  wizard.ViewConfiguration()->SourceSet()->SourceController()->SetSourceFileName(Path("orders.json"));
  auto* mode = wizard.SourcePage()->findChild<QComboBox*>("cbbArrayDataMode");
  ASSERT_TRUE(mode);
  mode->setCurrentIndex(mode->findText(kChildTables));
  wizard.Window()->NextButton()->click();
  // On failure, the last message the prompts recorded explains why the page did not change.
  ASSERT_EQ(wizard.CurrentPage(), wizard.TargetPage()) << prompts.Last();

  auto* set = dynamic_cast<T1ItemDestSetController*>(wizard.ViewConfiguration()->DestSet());
  auto* dest = set ? dynamic_cast<TTableDestController*>(set->DestController()) : nullptr;
  ASSERT_TRUE(dest);
  TDestTableView* view = dest->TableController()->TableView();
  // With TOkWhenScanned in place, New confirms the create-table dialog without user input once its
  // scan ends.
  view->SetCreateTableDialog(std::make_unique<TOkWhenScanned>(nullptr, prompts));
  wizard.TargetPage()->findChild<QToolButton*>("btnNewTable")->click();
  EXPECT_EQ(view->TableName(), "orders");
  // Each child table is named after the parent and its array's key.
  EXPECT_EQ(view->ChildTables(), (std::vector<std::string>{"orders_items", "orders_tags"}));

  wizard.Window()->NextButton()->click();
  ASSERT_EQ(wizard.CurrentPage(), wizard.SummaryPage()) << prompts.Last();
  // Next on the Summary page starts the run, and the run writes its account to the Convert page's
  // memo.
  wizard.Window()->NextButton()->click();
  const QString memo = wizard.ConvertPage()->findChild<QPlainTextEdit*>("memOutput")->toPlainText();
  // The rows written total counts the parent table's rows, 4, not the 10 rows across all three
  // tables.
  EXPECT_TRUE(
      memo.contains("4 records read, 4 rows written (orders: 4 rows, orders_items: 4 rows, orders_tags: 2 "
                    "rows), 0 rejected, 0 not loaded"))
      << memo.toStdString();
  EXPECT_EQ(Count("SELECT count(*) FROM orders"), 4);
  EXPECT_EQ(Count("SELECT count(*) FROM orders_items"), 4);
  EXPECT_EQ(Count("SELECT count(*) FROM orders_tags"), 2);
  // Ada's second item has _index 1, so item positions count from zero, and its orders_id matches
  // her parent row's _id.
  EXPECT_EQ(Count("SELECT count(*) FROM orders o JOIN orders_items i ON i.orders_id = o._id WHERE o.customer = "
                  "'Ada' AND i._index = 1 AND i.sku = 'B' AND i.qty = 1"),
            1);
  EXPECT_EQ(Count("SELECT count(*) FROM pragma_foreign_key_check"), 0);
}

}  // namespace
