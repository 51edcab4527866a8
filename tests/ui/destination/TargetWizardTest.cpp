/*
 * Runs the Target page inside the one-to-one and many-to-one wizards against a SQLite destination
 * file, installing this fixture's factories as the wizards' destination factories for the length
 * of each test. One test walks a JSON file from the source page to the target page, validates it,
 * saves a session and reloads that session in a second wizard. Another checks that both wizards
 * build the same target page. The last replays a URL session served by a local HTTP server and
 * checks that fetching the same URL again keeps the session's table, while a changed URL proposes
 * a new one.
 */
#include <QComboBox>
#include <QToolButton>
#include <chrono>
#include <filesystem>

#include "engine/ConvertSession.h"
#include "engine/DestSetOptions.h"
#include "json/DownloadTestServer.h"
#include "sqlite/DBConvertObjectFactory.h"
#include "sqlite/DBFactories.h"
#include "sqlite/DBObjectFactory.h"
#include "sqlite/SqliteConnection.h"
#include "sqlite/TableDestOptions.h"
#include "ui/destination/FieldMapModel.h"
#include "ui/destination/SetTableDlg.h"
#include "ui/destination/TableFieldMapController.h"
#include "ui/destination/TableFieldMapView.h"
#include "ui/source/OpenUrlDlg.h"
#include "ui/wizard/1To1Wizard.h"
#include "ui/wizard/ConvertSessionViewConfiguration.h"
#include "ui/wizard/NTo1Wizard.h"
#include "ui/wizard/SourceController.h"
#include "ui/wizard/SourceSetControllers.h"
#include "ui/wizard/SummaryDlg.h"
#include "ui/wizard/WizardTestSupport.h"

namespace {

// Both wizards with a logged-on destination holding the table "orders".
class TargetWizard : public TWizardTest {
 protected:
  void SetUp() override {
    TWizardTest::SetUp();
    {
      // A scoped connection creates the file and the table, then closes before the logon below
      // opens the file.
      TSqliteConnection create;
      create.SetDatabase(Path("dest.db"));
      create.SetOption("ForceCreateDatabase", "True");
      create.Connect();
      create.ExecSql("create table orders (id integer, name text, placed datetime)");
    }
    FDb = std::make_unique<TDBObjectFactory>("Sqlite");
    TNameValueList params;
    params.Add("sqlite_database", Path("dest.db"));
    FDb->GetLogon()->LogonFromCmdLine(params);
    FConvert.SetConnection(FDb->GetConnection());
    // The wizards' destination side uses these factories; TearDown clears them before FDb is
    // destroyed.
    SetDestDBObjectFactory(FDb.get());
    SetDestConvertObjectFactory(&FConvert);
  }
  void TearDown() override {
    SetDestDBObjectFactory(nullptr);
    SetDestConvertObjectFactory(nullptr);
    FDb.reset();
    TWizardTest::TearDown();
  }
  static std::vector<std::string> Mapped(TConvertWizard& w) {
    // Reaches the map controller through the wizard's view configuration; the cast expects a table
    // destination.
    auto* map = dynamic_cast<TTableFieldMapController*>(w.ViewConfiguration()->FieldMap());
    std::vector<std::string> out;
    const TFieldMapRows& rows = map->MapView()->Model().Map();
    for (int i = 0; i < rows.Count(); ++i) out.push_back(rows.TableField(i));
    return out;
  }
  static QComboBox* Combo(TConvertWizard& w, const char* name) { return w.TargetPage()->findChild<QComboBox*>(name); }

  std::unique_ptr<TDBObjectFactory> FDb;
  TDBConvertObjectFactory FConvert;
};

TEST_F(TargetWizard, OneToOneMapsTheFileToItsTableAndASavedSessionRestoresThePage) {
  const std::string file = Put("orders.json",
                               R"([{"id": 1, "Name": "a", "placed": "2019-03-01"},
                                   {"id": 2, "Name": "b", "placed": "2019-03-02"}])");
  TConvertTypeOptions type("JsonToTable");
  type.SourceStoreType = "File";
  T1To1Wizard w(type, Prompts);
  // Non-modal, so the test can step through the pages itself.
  w.SetShowModal(false);
  ASSERT_TRUE(dynamic_cast<TSetTableDlg*>(w.TargetPage()));
  w.ViewConfiguration()->SourceSet()->SourceController()->SetSourceFileName(file);
  w.SourcePage()->Next();
  // On failure, the last prompt tells why the source page did not move on.
  ASSERT_EQ(w.CurrentPage(), w.TargetPage()) << (Messages.empty() ? "" : Messages.back());
  // The file name orders.json preselects the table orders, and the JSON key Name maps to name.
  EXPECT_EQ(Combo(w, "cbbDestTable")->currentText(), "orders");
  EXPECT_EQ(Mapped(w), (std::vector<std::string>{"id", "name", "placed"}));
  auto index = Combo(w, "cbbLoadType")->findText("Upsert");
  Combo(w, "cbbLoadType")->setCurrentIndex(index);
  // Emitted by hand, because setCurrentIndex does not fire activated.
  emit Combo(w, "cbbLoadType")->activated(index);
  w.TargetPage()->Next();
  EXPECT_EQ(Messages.back(), "select update key");
  // The first item is id.
  Combo(w, "cbbUpdateKey")->setCurrentIndex(0);
  emit Combo(w, "cbbUpdateKey")->activated(0);
  Messages.clear();
  w.TargetPage()->Next();
  EXPECT_TRUE(Messages.empty()) << Messages.front();
  // A successful Next has stored the map, date formats and key in the session's destination
  // options.
  auto* dest = dynamic_cast<TTableDestOptions*>(w.Session()->DestOptions());
  ASSERT_TRUE(dest);
  EXPECT_EQ(dest->DestColumnNames, (std::vector<std::string>{"id", "name", "placed"}));
  EXPECT_FALSE(dest->DateFormats.Value("placed").empty());
  EXPECT_EQ(dest->TableOptions.UpdateKey, "id");

  const std::string session = Path("s.jif");
  // SaveAll pushes each page's state into the session options before the file is written.
  w.ViewConfiguration()->SaveAll();
  w.Session()->SaveToFile(session);
  T1To1Wizard back(type, Prompts);
  back.SetShowModal(false);
  back.LoadSession(session);
  EXPECT_EQ(Combo(back, "cbbDestTable")->currentText(), "orders");
  EXPECT_EQ(Combo(back, "cbbLoadType")->currentText(), "Upsert");
  EXPECT_EQ(Combo(back, "cbbUpdateKey")->currentText(), "id");
  EXPECT_EQ(Mapped(back), Mapped(w));
}

TEST_F(TargetWizard, BothWizardsHaveTheTargetPage) {
  TConvertTypeOptions type("JsonToTable");
  type.SourceStoreType = "File";
  T1To1Wizard one(type, Prompts);
  TNTo1Wizard many(TConvertTypeOptions("JsonSetToTable"), Prompts);
  for (TConvertWizard* w : {static_cast<TConvertWizard*>(&one), static_cast<TConvertWizard*>(&many)}) {
    ASSERT_TRUE(dynamic_cast<TSetTableDlg*>(w->TargetPage()));
    EXPECT_EQ(w->TargetPage()->Caption(), "Target");
    // The destination holds only orders.
    EXPECT_EQ(Combo(*w, "cbbDestTable")->count(), 1);
    EXPECT_TRUE(w->TargetPage()->findChild<QComboBox*>("cbbDestSchema")->isHidden());
  }
}

// A saved session whose source is a URL keeps its table when it is replayed:
// fetching the URL again on the URL page is no change of the source, so no
// table named after the downloaded file takes the session's place.
TEST_F(TargetWizard, ReplayedUrlSessionKeepsItsTable) {
  {
    // Adds people, so the session's table exists beside orders, the table the downloaded file's
    // name would suggest.
    TSqliteConnection more;
    more.SetDatabase(Path("dest.db"));
    more.Connect();
    more.ExecSql("create table people (id integer, name text, placed datetime)");
  }
  // Serves the same one-row array for any path.
  TTestHttpServer server([](TTestHttpServer&, int fd, const std::string&) {
    const std::string body = R"([{"id": 1, "Name": "a", "placed": "2019-03-01"}])";
    TTestHttpServer::Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                                  "\r\nConnection: close\r\n\r\n" + body);
  });
  const std::string url = server.Url("/export/orders.json");
  // DestTable=people differs from the table the URL's file name would preselect, so the test can
  // see which one wins.
  const std::string session =
      Put("people.jif",
          "[Load]\r\nConvertType=JsonToTable\r\nSourceType=Json\r\nDestType=Table\r\n"
          "SourceStoreType=Url\r\nColumns=\r\nSelectedColumnNames=\r\nMapColumns=0\r\nSourceFile=" +
              Path("orders.json") + "\r\nSourceUrl=" + url +
              "\r\nDataItem=[]\r\nSublevel=1\r\nRecordOn=\r\nArrayDataMode=Use First Item\r\n"
              "DestTable=people\r\nLoadType=0\r\n"
              "DestFields=id*INTEGER**|name*TEXT**|placed*DATETIME**\r\n");
  // The file of an earlier download is there: the URL page fetches it anew.
  const std::string older = Put("orders.json", R"([{"id": 0, "Name": "old", "placed": "2019-01-01"}])");
  const auto anHourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  std::filesystem::last_write_time(older, anHourAgo);
  TConvertTypeOptions type("JsonToTable");
  type.SourceStoreType = "Url";
  T1To1Wizard w(type, Prompts);
  w.SetShowModal(false);
  w.LoadSession(session);
  // A URL session opens on the URL page with the target page already restored.
  ASSERT_EQ(w.CurrentPage(), w.UrlPage());
  EXPECT_EQ(w.UrlPage()->Url(), url);
  EXPECT_EQ(Combo(w, "cbbDestTable")->currentText(), "people");
  // Fetching the same URL again.
  w.UrlPage()->Next();
  ASSERT_EQ(w.CurrentPage(), w.SourcePage()) << (Messages.empty() ? "" : Messages.back());
  w.SourcePage()->Next();
  ASSERT_EQ(w.CurrentPage(), w.TargetPage()) << (Messages.empty() ? "" : Messages.back());
  EXPECT_EQ(Combo(w, "cbbDestTable")->currentText(), "people");
  w.TargetPage()->Next();
  EXPECT_TRUE(Messages.empty()) << Messages.front();
  // The restored table passes validation and the wizard reaches the summary.
  EXPECT_EQ(w.CurrentPage(), w.SummaryPage());
  auto* dest = dynamic_cast<TTableDestOptions*>(w.Session()->DestOptions());
  ASSERT_TRUE(dest);
  EXPECT_EQ(dest->TableOptions.TableName, "people");

  // A URL the user changes is a new source: the table named after its file is proposed.
  w.SummaryPage()->Back();
  w.TargetPage()->Back();
  w.SourcePage()->Back();
  ASSERT_EQ(w.CurrentPage(), w.UrlPage());
  std::filesystem::last_write_time(older, anHourAgo);
  // A different path ending in the same file name, orders.json, so orders is proposed.
  w.UrlPage()->SetUrl(server.Url("/again/orders.json"));
  w.UrlPage()->Next();
  ASSERT_EQ(w.CurrentPage(), w.SourcePage()) << (Messages.empty() ? "" : Messages.back());
  // The new table is chosen by the time the source page shows, before the target page is reached.
  EXPECT_EQ(Combo(w, "cbbDestTable")->currentText(), "orders");
}

}  // namespace
