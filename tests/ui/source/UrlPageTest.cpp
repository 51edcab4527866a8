// The URL page against a real HTTP server on 127.0.0.1.
#include <QCoreApplication>
#include <QElapsedTimer>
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

// Fixture: a local test server answering ServeTestRoutes, and a URL page for "Json" that reports
// through Prompts into Messages.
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
  // The single-shot guard fires during WaitForDownload's event processing, records a failure and
  // stops the transfer so the wait can end. Being local, the timer is gone once Wait returns, so
  // it never fires after a finished download.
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
  // Finds the status label by object name; tests compare its whole sentence.
  std::string Status() const { return Page.findChild<QLabel*>("lblMessage")->text().toStdString(); }
  QProgressBar* Bar() const { return Page.findChild<QProgressBar*>("pbDownload"); }

  TTestHttpServer Server{ServeTestRoutes};
  TOpenUrlDlg Page{"Json", Prompts};
};

}  // namespace

// The proposed name is the last path segment without its final extension, and the query is
// ignored; a URL with no segment gives "a". "a.b.json" gives "a.b", so only the last extension is
// dropped.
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
  // The saved file has exactly PlainBody()'s size, so the whole body was written.
  EXPECT_EQ(std::filesystem::file_size(Path("plain.json")), PlainBody().size());

  Download("/chunked", "chunked.json");
  EXPECT_TRUE(Page.BarFull());
  EXPECT_EQ(Bar()->maximum(), 100);  // no length: the simulated scale
  EXPECT_EQ(Status(), "Download Complete.");
  EXPECT_TRUE(Messages.empty());
}

// While a transfer runs, Stop is enabled and Save File disabled; stopping swaps them back, leaves
// the bar short of full and deletes the partial file.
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
  // The loop before this waited for some progress on the bar, so Stop lands mid-transfer.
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

// One message that names the URL and the server's status; Next says nothing more.
TEST_F(TUrlPageTest, NotFoundIsReportedOnceAndNextStays) {
  // FetchAndCheck on Next downloads again and shows the same single message, without a second one
  // of its own.
  const std::string expected = "Cannot download " + Server.Url("/missing") + ": HTTP/1.1 404 Not Found";
  Download("/missing", "missing.json");
  EXPECT_EQ(Messages, std::vector<std::string>{expected});
  EXPECT_EQ(Status(), "Download Failed.");

  Messages.clear();
  EXPECT_FALSE(Page.FetchAndCheck());  // tries once more, then refuses
  EXPECT_EQ(Messages, std::vector<std::string>{expected});
}

// A server that accepts and never answers: a busy bar and the host it waits
// for; once bytes come, their count and the rate.
TEST_F(TUrlPageTest, ConnectingThenBytesAndRateAreShown) {
  // The handler reads and discards whatever arrives until recv returns 0 or less, meaning the
  // client closed, or until the server stops; polling in 20 ms slices lets it notice Stopping.
  TTestHttpServer silent([](TTestHttpServer& server, int fd, const std::string&) {
    char buf[256];
    while (!server.Stopping()) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 20) > 0 && ::recv(fd, buf, sizeof buf, 0) <= 0) return;  // the client went
    }
  });
  Page.SetUrl(silent.Url("/never"));
  Page.SetDataFile(Path("never.json"));
  ASSERT_TRUE(Page.StartDownload());
  const std::string port = silent.Url("").substr(std::string("http://127.0.0.1:").size());
  const std::string connecting = "Connecting to 127.0.0.1:" + port + "\u2026";
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 500) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // After half a second with no answer the page still shows the host and port it waits for, and
  // the bar's maximum of 0 makes it a busy bar.
  EXPECT_EQ(Status(), connecting);
  EXPECT_EQ(Bar()->minimum(), 0);
  EXPECT_EQ(Bar()->maximum(), 0) << "a busy bar";
  Page.StopDownload();
  Wait();
  EXPECT_EQ(Status(), "Download Stopped.");
  // After Stop the bar gets a positive maximum again, so it is no longer busy.
  EXPECT_GT(Bar()->maximum(), 0);
  EXPECT_TRUE(Messages.empty());

  Page.SetUrl(Server.Url("/slow"));
  Page.SetDataFile(Path("slow.json"));
  ASSERT_TRUE(Page.StartDownload());
  // Processes events until the status shows a rate or the download ends.
  while (Status().find("/s") == std::string::npos && Page.Downloading())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  const std::string received = Status();
  EXPECT_EQ(received.rfind("Received ", 0), 0u) << received;
  EXPECT_NE(received.find(" of 1,000,000 bytes, "), std::string::npos) << received;
  EXPECT_NE(received.find("/s"), std::string::npos) << received;
  EXPECT_GT(Bar()->maximum(), 0);
  Page.StopDownload();
  Wait();
  // A total of -1 drops the "of N bytes" part; 1,536 bytes in 1000 ms prints as 1.5 KB/s, so 1 KB
  // here is 1024 bytes. An https URL with no port gets 443.
  EXPECT_EQ(TOpenUrlDlg::ReceivedText(1536, -1, 1000), "Received 1,536 bytes, 1.5 KB/s");
  EXPECT_EQ(TOpenUrlDlg::HostAndPort("https://example.org/a.json"), "example.org:443");
}

// Cancel while Next waits for the download: the wizard goes without a word.
TEST_F(TUrlPageTest, CancelWhileNextWaitsLeavesNoMessage) {
  // The same silent server as above, so Next waits on a download that never answers.
  TTestHttpServer silent([](TTestHttpServer& server, int fd, const std::string&) {
    char buf[256];
    while (!server.Stopping()) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 20) > 0 && ::recv(fd, buf, sizeof buf, 0) <= 0) return;
    }
  });
  Page.SetUrl(silent.Url("/never"));
  Page.SetDataFile(Path("never.json"));
  Page.show();
  QTimer::singleShot(300, &Page, [this] { Page.hide(); });  // what Cancel does to every page
  // Once the page is hidden, FetchAndCheck returns false with no download left running and no
  // message.
  EXPECT_FALSE(Page.FetchAndCheck());
  EXPECT_FALSE(Page.Downloading());
  EXPECT_TRUE(Messages.empty()) << Messages[0];
}

// With no URL only the URL message appears; with a URL but an empty target only the "Save To"
// message; both calls refuse.
TEST_F(TUrlPageTest, NextNeedsUrlAndTarget) {
  EXPECT_FALSE(Page.FetchAndCheck());
  Page.SetUrl(Server.Url("/data.json"));
  Page.SetDataFile("");
  EXPECT_FALSE(Page.FetchAndCheck());
  EXPECT_EQ(Messages, (std::vector<std::string>{"Please enter URL.", "Please enter \"Save To\" filename."}));
}

// A JsonToTable wizard with a "Url" source starts on the URL page. Next downloads the file, opens
// it in the JSON source page and records both the URL and the saved file in the source options.
TEST_F(TUrlPageTest, UrlNextFetchesAndOpensTheSourcePage) {
  TConvertTypeOptions type("JsonToTable");
  type.SourceStoreType = "Url";
  T1To1Wizard wizard(type, Prompts);
  wizard.SetShowModal(false);
  wizard.UrlPage()->SetUrl(Server.Url("/data.json"));
  wizard.UrlPage()->SetDataFile(Path("data.json"));
  wizard.UrlPage()->Next();
  EXPECT_TRUE(Messages.empty());
  EXPECT_EQ(wizard.CurrentPage(), wizard.SourcePage());
  // The cast relies on a JsonToTable wizard's source controller being the JSON one.
  auto* source = static_cast<TJsonSourceController*>(wizard.ViewConfiguration()->SourceSet()->SourceController());
  EXPECT_EQ(source->JsonView()->GetFileName(), Path("data.json"));
  auto* options = static_cast<TJsonSourceOptions*>(wizard.Session()->SourceOptions());
  EXPECT_EQ(options->SourceUrl, Server.Url("/data.json"));
  EXPECT_EQ(options->SourceFile, Path("data.json"));
}
