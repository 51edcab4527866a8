// The URL page against a real HTTP server on 127.0.0.1.
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <filesystem>

#include "engine/ConvertSession.h"
#include "json/DownloadTestServer.h"
#include "json/JsonSourceOptions.h"
#include "ui/source/JsonSourceController.h"
#include "ui/source/JsonSourceView.h"
#include "ui/source/OpenUrlDlg.h"
#include "ui/wizard/1To1Wizard.h"
#include "ui/wizard/ConvertSessionViewConfiguration.h"
#include "ui/wizard/SourceSetControllers.h"
#include "ui/wizard/WizardPagesTestSupport.h"

namespace {

class TUrlPageTest : public TWizardPagesTest {
 protected:
  // Downloads path into file and waits for the end (a test that hangs
  // fails after 20 seconds instead).
  void Download(const std::string& path, const std::string& file) {
    Page.SetUrl(Server.Url(path));
    Page.SetDataFile(Path(file));
    ASSERT_TRUE(Page.StartDownload());
    Wait();
  }
  void Wait() {
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
      ADD_FAILURE() << "download did not end";
      Page.StopDownload();
    });
    guard.start(20000);
    Page.WaitForDownload();
  }
  std::string Status() const { return Page.findChild<QLabel*>("lblMessage")->text().toStdString(); }
  QProgressBar* Bar() const { return Page.findChild<QProgressBar*>("pbDownload"); }

  TTestHttpServer Server{ServeTestRoutes};
  TOpenUrlDlg Page{"Json"};
};

}  // namespace

TEST(UrlPage, ProposesTheFileNameFromTheUrl) {
  const std::pair<std::string, std::string> cases[] = {
      {"http://h/data/orders.json?page=2", "orders"},
      {"https://h/export", "export"},
      {"http://h/", "a"},
      {"http://h/?q=1", "a"},
      {"http://h/a.b.json", "a.b"},
  };
  for (const auto& [url, name] : cases) EXPECT_EQ(TOpenUrlDlg::ProposedFileName(url), name) << url;
}

TEST_F(TUrlPageTest, CompleteAndChunkedDownloadsFillTheBar) {
  Download("/plain", "plain.json");
  EXPECT_TRUE(Page.BarFull());
  EXPECT_EQ(Status(), "Download Complete.");
  EXPECT_EQ(std::filesystem::file_size(Path("plain.json")), PlainBody().size());

  Download("/chunked", "chunked.json");
  EXPECT_TRUE(Page.BarFull());
  EXPECT_EQ(Bar()->maximum(), 100);  // no length: the simulated scale
  EXPECT_EQ(Status(), "Download Complete.");
  EXPECT_TRUE(Messages.empty());
}

TEST_F(TUrlPageTest, StopEndsTheTransferAndKeepsNoFile) {
  Page.SetUrl(Server.Url("/slow"));
  Page.SetDataFile(Path("slow.json"));
  ASSERT_TRUE(Page.StartDownload());
  auto* stop = Page.findChild<QPushButton*>("btnStop");
  auto* save = Page.findChild<QPushButton*>("btnSaveFile");
  EXPECT_TRUE(stop->isEnabled());
  EXPECT_FALSE(save->isEnabled());
  // The window thread stays free while bytes arrive.
  while (Bar()->value() <= 0) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  stop->click();
  Wait();
  EXPECT_EQ(Status(), "Download Stopped.");
  EXPECT_FALSE(Page.BarFull());
  EXPECT_FALSE(std::filesystem::exists(Path("slow.json")));
  EXPECT_FALSE(stop->isEnabled());
  EXPECT_TRUE(save->isEnabled());

  // A stop that comes before the transfer has begun is not lost.
  ASSERT_TRUE(Page.StartDownload());
  Page.StopDownload();
  Wait();
  EXPECT_EQ(Status(), "Download Stopped.");
  EXPECT_TRUE(Messages.empty());
}

TEST_F(TUrlPageTest, NotFoundIsReportedAndNextStays) {
  Download("/missing", "missing.json");
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_NE(Messages[0].find("404"), std::string::npos) << Messages[0];
  EXPECT_EQ(Status(), "Download Failed.");

  Messages.clear();
  EXPECT_FALSE(Page.FetchAndCheck());  // tries once more, then refuses
  ASSERT_EQ(Messages.size(), 2u);
  EXPECT_EQ(Messages[1], "Download not complete, please try again.");
}

TEST_F(TUrlPageTest, NextNeedsUrlAndTarget) {
  EXPECT_FALSE(Page.FetchAndCheck());
  Page.SetUrl(Server.Url("/data.json"));
  Page.SetDataFile("");
  EXPECT_FALSE(Page.FetchAndCheck());
  EXPECT_EQ(Messages, (std::vector<std::string>{"Please enter URL.", "Please enter \"Save To\" filename."}));
}

TEST_F(TUrlPageTest, UrlNextFetchesAndOpensTheSourcePage) {
  TConvertTypeOptions type("JsonToTable");
  type.SourceStoreType = "Url";
  T1To1Wizard wizard(type);
  wizard.SetShowModal(false);
  wizard.UrlPage()->SetUrl(Server.Url("/data.json"));
  wizard.UrlPage()->SetDataFile(Path("data.json"));
  wizard.UrlPage()->Next();
  EXPECT_TRUE(Messages.empty());
  EXPECT_EQ(wizard.CurrentPage(), wizard.SourcePage());
  auto* source = static_cast<TJsonSourceController*>(wizard.ViewConfiguration()->SourceSet()->SourceController());
  EXPECT_EQ(source->JsonView()->GetFileName(), Path("data.json"));
  auto* options = static_cast<TJsonSourceOptions*>(wizard.Session()->SourceOptions());
  EXPECT_EQ(options->SourceUrl, Server.Url("/data.json"));
  EXPECT_EQ(options->SourceFile, Path("data.json"));
}
