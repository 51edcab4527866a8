// "Create Table" for a real JSON file: the sample's proposal keeps codes as
// text, and "Scan all records" proposes what the one-command import makes.
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <fstream>

#include "TargetPageFixture.h"
#include "ui/destination/CreateTableDlg.h"
#include "ui/destination/CreateTableWindow.h"

namespace {

using TNames = std::vector<std::string>;

// A document whose records sit under "data": a postcode with leading
// zeros, an integer beyond 64 bits, dates, and a member first met late.
std::string NestedDocument(int records) {
  std::string text = "{\"data\": [\n";
  for (int i = 1; i <= records; ++i) {
    text += std::string(i > 1 ? ",\n" : "") + "{\"id\": " + std::to_string(i) +
            ", \"person\": {\"addr\": {\"zip\": \"00" + std::to_string(100 + i % 800) +
            "\"}}, \"big\": " + (i == 3 ? "123456789012345678901" : std::to_string(i)) + ", \"day\": \"2024-03-" +
            (i % 28 < 9 ? "0" : "") + std::to_string(i % 28 + 1) + "\"";
    if (i > 60) text += ", \"late\": \"x\"";
    text += "}";
  }
  return text + "\n]}\n";
}

std::vector<std::string> Rows(const TCreateTableDlg& dialog) {
  std::vector<std::string> rows;
  for (const auto& r : const_cast<TCreateTableDlg&>(dialog).Columns().Rows()) rows.push_back(r.Name + " " + r.Type);
  return rows;
}

void WaitForScan(TCreateTableDlg& dialog) {
  QEventLoop loop;
  QObject::connect(&dialog, &TCreateTableDlg::ScanEnded, &loop, &QEventLoop::quit);
  QTimer::singleShot(60000, &loop, &QEventLoop::quit);
  if (dialog.Scanning()) loop.exec();
}

// Looks at the proposal, scans every record, then creates the table.
class TScanningWindow : public TCreateTableWindow {
 public:
  using TCreateTableWindow::TCreateTableWindow;
  std::vector<std::string> Sampled, Scanned;
  bool StopAtOnce = false;

 protected:
  void Show(TCreateTableDlg& dialog) override {
    Sampled = Rows(dialog);
    auto* scan = dialog.findChild<QPushButton*>("btnScanAll");
    ASSERT_TRUE(scan && !scan->isHidden());
    scan->click();
    EXPECT_TRUE(dialog.Scanning());
    if (StopAtOnce) dialog.findChild<QPushButton*>("btnStopScan")->click();
    WaitForScan(dialog);
    Scanned = Rows(dialog);
    dialog.Confirm();
  }
};

class CreateTableScan : public TTargetPageTest {
 protected:
  void Source(int records) {
    std::ofstream((dir_ / "nested.json").string()) << NestedDocument(records);
    NewOptions("nested.json", {}, {});
    FSource->SetDataItem("{}|data");
    FSource->Sublevel = 3;
    FSource->LoadColumns();
    MakePage();
  }
  // Column names and types of a table, as "name TYPE".
  std::vector<std::string> TableColumns(const std::string& db, const std::string& table) {
    TSqliteConnection c;
    c.SetDatabase(db);
    c.Connect();
    TSqliteQuery q(&c);
    q.SetSql("select name, type from pragma_table_info('" + table + "')");
    std::vector<std::string> out;
    for (q.Open(); !q.Eof(); q.Next()) out.push_back(std::string(q.ValueText(0)) + " " + std::string(q.ValueText(1)));
    q.Close();
    return out;
  }
};

TEST_F(CreateTableScan, EveryRecordDecidesAsOnTheCommandLine) {
  Source(100);
  auto window = std::make_unique<TScanningWindow>(nullptr, FPrompts);
  TScanningWindow* seen = window.get();
  TableView().SetCreateTableDialog(std::move(window));
  Control<QToolButton>("btnNewTable")->click();
  // From the first records: codes and long integers stay text, dates are
  // dates; the member first met late has no sample value to go by.
  EXPECT_EQ(seen->Sampled, (TNames{"id integer", "person_addr_zip varchar(255)", "big varchar(255)", "day date",
                                   "late varchar(255)"}));
  // From every record.
  const TNames scanned = {"id INTEGER", "person_addr_zip TEXT", "big TEXT", "day DATE", "late TEXT"};
  EXPECT_EQ(seen->Scanned, scanned);
  // The table is named after the data item and made as the proposal says.
  EXPECT_EQ(TableView().TableName(), "data");
  EXPECT_EQ(TableColumns(dbPath_, "data"), scanned);
  // The one-command import of the same file proposes the same.
  const std::string line = std::string("cd '") + dir_.string() + "' && '" + FERROLUNE_EXE +
                           "' source=nested.json 'data_item={}|data' sublevel=3 sqlite_database=cmd.db 2> err.txt";
  ASSERT_EQ(std::system(line.c_str()), 0);
  EXPECT_EQ(TableColumns((dir_ / "cmd.db").string(), "data"), scanned);
}

TEST_F(CreateTableScan, StopKeepsTheProposal) {
  Source(100000);
  auto window = std::make_unique<TScanningWindow>(nullptr, FPrompts);
  window->StopAtOnce = true;
  TScanningWindow* seen = window.get();
  TableView().SetCreateTableDialog(std::move(window));
  Control<QToolButton>("btnNewTable")->click();
  EXPECT_EQ(seen->Scanned, seen->Sampled);
  EXPECT_TRUE(FPrompts.Messages.empty()) << FPrompts.Last();
}

}  // namespace
