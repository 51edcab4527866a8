/*
 * Drives the error report dialog: how it shortens a message for display, when it takes a
 * screenshot, and how it posts the report to a local HTTP service or, with no address, saves it as
 * a file. The password line that SetUp writes to the debug log must appear only masked. The
 * remaining tests cover the answer page form, the window application's error report entry, and the
 * summary of rejected rows. TReportService keeps the last request the dialog sent so tests can
 * look into its form fields.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <mutex>

#include "infra/DebugHelper.h"
#include "infra/FileUtil.h"
#include "infra/Log.h"
#include "infra/StrUtil.h"
#include "json/DownloadTestServer.h"
#include "periphery/PeripheryTestHome.h"
#include "ui/WindowApp.h"
#include "ui/common/RecordingPrompts.h"
#include "ui/report/ExceptionReportDlg.h"
#include "ui/report/WebBrowserForm.h"

namespace {

// Keeps each request whole, body included, and answers with a small page.
class TReportService {
 public:
  // The callback runs on the server's side, so the request is stored under FLock; each new request
  // overwrites the last.
  TReportService()
      : FServer([this](TTestHttpServer& server, int fd, const std::string&) {
          const std::string request = server.WholeRequest(fd);
          {
            std::lock_guard<std::mutex> lock(FLock);
            FRequest = request;
          }
          // Content-Length 12 is the length of "<b>Fixed</b>" (3 + 5 + 4 bytes), the text the post
          // test expects back from Answer.
          TTestHttpServer::Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 12\r\nConnection: close\r\n\r\n<b>Fixed</b>");
        }) {}
  std::string Url() const { return FServer.Url("/report"); }
  std::string Request() {
    std::lock_guard<std::mutex> lock(FLock);
    return FRequest;
  }

 private:
  std::mutex FLock;
  std::string FRequest;
  // Declared after FLock and FRequest so those exist before the server can call into them and are
  // destroyed only after it.
  TTestHttpServer FServer;
};

class ExceptionReportTest : public PeripheryTestHome {
 protected:
  void SetUp() override {
    PeripheryTestHome::SetUp();
    // Starts each test from an empty debug log holding one password line, so tests can check
    // masking and whether sending clears the log.
    TDebugHelper::ClearDebugLog();
    TLog::GetLogger()->Debug("Open session sqlite_password=\"hunter2\"");
  }
  std::unique_ptr<TExceptionReportDlg> Dialog(const std::string& message, const std::string& shot = "") {
    // The recording prompts answer the save-folder question with the test home folder.
    prompts_.FileName = Path("");  // the folder the report is saved into
    return std::make_unique<TExceptionReportDlg>(nullptr, prompts_, message, "", shot);
  }
  TRecordingPrompts prompts_;
  std::vector<std::string>& messages_ = prompts_.Messages;
};

TEST_F(ExceptionReportTest, ShowsTheShortFormAndReportsTheWholeMessage) {
  auto dialog = Dialog("Access violation at address 00401000 in module 'ferrolune'");
  auto* label = dialog->findChild<QLabel*>("lblMessage");
  EXPECT_EQ(label->text(), "Memory Error");
  EXPECT_EQ(label->toolTip(), "Memory Error");
  EXPECT_EQ(dialog->Report().Field("msg"), "Access violation at address 00401000 in module 'ferrolune'");
  EXPECT_EQ(dialog->Report().Field("info").rfind("Exception: Access violation at address", 0), 0u);
  EXPECT_EQ(dialog->findChild<QLabel*>("lblNotify")->text(), "Report error and search the solution");
  // A message with no special short form is shown as it is.
  EXPECT_EQ(Dialog("Convert Has Exception.")->findChild<QLabel*>("lblMessage")->text(), "Convert Has Exception.");
}

TEST_F(ExceptionReportTest, ScreenshotOnlyOfAnActiveWindow) {
  // A null window gives no screenshot and writes no file; a dialog made without a screenshot path
  // leaves its checkbox clear.
  EXPECT_FALSE(TExceptionReportDlg::TakeScreenshot(nullptr, TExceptionReportDlg::ScreenshotPath()));
  EXPECT_FALSE(FileExists(TExceptionReportDlg::ScreenshotPath()));
  auto dialog = Dialog("boom");
  EXPECT_FALSE(dialog->findChild<QCheckBox*>("chkScreenshot")->isChecked());

  QWidget window;
  window.resize(200, 100);
  window.show();
  ASSERT_TRUE(TExceptionReportDlg::TakeScreenshot(&window, TExceptionReportDlg::ScreenshotPath()));
  // Bytes FF D8 open every JPEG file.
  EXPECT_EQ(ReadFileToString(TExceptionReportDlg::ScreenshotPath()).substr(0, 2), "\xFF\xD8") << "a JPEG";
  auto withShot = Dialog("boom", TExceptionReportDlg::ScreenshotPath());
  EXPECT_TRUE(withShot->findChild<QCheckBox*>("chkScreenshot")->isChecked());
}

// "Include Log" unchecked sends no log and keeps the debug log; checked sends it masked and clears it.
TEST_F(ExceptionReportTest, PostsTheReportWithOrWithoutTheLog) {
  TReportService service;
  auto dialog = Dialog("Table \"orders\" not found");
  dialog->SetUrl(service.Url());
  // Loopback HTTP has to be allowed explicitly for the sender to reach the local test server.
  dialog->Sender.AllowLoopbackHttp = true;
  EXPECT_EQ(dialog->findChild<QPushButton*>("btnSend")->text(), "Send Report");
  // With the log unchecked, the request has no log field and the debug log keeps its line.
  dialog->findChild<QCheckBox*>("chkLog")->setChecked(false);
  ASSERT_TRUE(dialog->SendReport());
  EXPECT_EQ(dialog->Answer(), "<b>Fixed</b>");
  std::string request = service.Request();
  EXPECT_NE(request.find("name=\"msg\""), std::string::npos);
  EXPECT_EQ(request.find("name=\"log\""), std::string::npos);
  EXPECT_NE(TDebugHelper::GetDebugLog().find("Open session"), std::string::npos);

  auto withLog = Dialog("Table \"orders\" not found");
  withLog->SetUrl(service.Url());
  withLog->Sender.AllowLoopbackHttp = true;
  // chkLog stays at its default here: the log is sent with the password masked, and the debug log
  // is emptied.
  ASSERT_TRUE(withLog->SendReport());
  request = service.Request();
  EXPECT_NE(request.find("name=\"log\""), std::string::npos);
  EXPECT_NE(request.find("sqlite_password=\"******\""), std::string::npos);
  EXPECT_EQ(request.find("hunter2"), std::string::npos);
  EXPECT_EQ(TDebugHelper::GetDebugLog(), "");
  EXPECT_TRUE(messages_.empty());

  auto failing = Dialog("x");
  // Nothing answers on port 1, so the post fails. SendReport still returns true, Answer stays
  // empty, and the failure arrives as one message starting "Send Report: ".
  failing->SetUrl("https://127.0.0.1:1/report");
  ASSERT_TRUE(failing->SendReport());
  EXPECT_EQ(failing->Answer(), "");
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].rfind("Send Report: ", 0), 0u) << messages_[0];
}

TEST_F(ExceptionReportTest, WithoutAnAddressTheReportIsSaved) {
  QWidget window;
  window.show();
  ASSERT_TRUE(TExceptionReportDlg::TakeScreenshot(&window, TExceptionReportDlg::ScreenshotPath()));
  auto dialog = Dialog("Disk full", TExceptionReportDlg::ScreenshotPath());
  // An empty address turns the button into Save Report. The report is written as "key: value"
  // lines with a .jpg screenshot beside it, and one message is shown.
  dialog->SetUrl("");
  auto* button = dialog->findChild<QPushButton*>("btnSend");
  EXPECT_EQ(button->text(), "Save Report");
  ASSERT_TRUE(dialog->SendReport());
  const std::string text = ReadFileToString(dialog->SavedFile());
  EXPECT_EQ(text.rfind("app_name: Ferrolune\n", 0), 0u);
  EXPECT_NE(text.find("\nmsg: Disk full\n"), std::string::npos);
  EXPECT_NE(text.find("\nscreenshot: " + TExceptionReportDlg::ScreenshotPath() + "\n"), std::string::npos);
  EXPECT_NE(text.find("sqlite_password=\"******\""), std::string::npos);
  EXPECT_EQ(text.find("hunter2"), std::string::npos);
  EXPECT_TRUE(FileExists(ChangeFileExt(dialog->SavedFile(), ".jpg")));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_TRUE(dialog->Answer().empty());
}

TEST(WebBrowserFormTest, AnswerBecomesAnHtmlDocument) {
  // Document trims surrounding blanks and prefixes <html> only when the text does not already
  // start with it.
  EXPECT_EQ(TWebBrowserForm::Document("  <p>ok</p>\n"), "<html><p>ok</p>");
  EXPECT_EQ(TWebBrowserForm::Document("<html><body>x</body></html>"), "<html><body>x</body></html>");
  TWebBrowserForm form(nullptr, "<p>Solved</p>");
  EXPECT_EQ(form.size(), QSize(584, 362));
}

}  // namespace

namespace {

// The core's error report reaches the window: the run's title is the message shown.
TEST_F(ExceptionReportTest, CoreErrorReportOpensTheWindow) {
  QString shown;
  // ShowErrorReport blocks while its dialog is modal, so the label is read from a timer. The
  // lambda reschedules itself every 20 ms until the dialog is active, then rejects it.
  std::function<void()> closeWhenShown = [&] {
    if (auto* dialog = qobject_cast<TExceptionReportDlg*>(QApplication::activeModalWidget())) {
      shown = dialog->findChild<QLabel*>("lblMessage")->text();
      dialog->reject();
    } else {
      QTimer::singleShot(20, closeWhenShown);
    }
  };
  QTimer::singleShot(0, closeWhenShown);
  TWindowApplication window;
  window.ShowErrorReport("Convert Has Exception.", "[error]\tTable \"orders\" not found");
  EXPECT_EQ(shown, "Convert Has Exception.");
}

}  // namespace

TEST(ExceptionReportText, RejectedRowsSayHowManyAndWhereTheyAre) {
  const std::string details =
      "[12:00:01] [error]\tUNIQUE constraint failed: orders.id\n"
      "[12:00:01] [error]\tNOT NULL constraint failed: orders.total\n"
      "[12:00:01] [error]\tUNIQUE constraint failed: orders.id\n"
      "[12:00:02] [error]\tPlease see the Bad File: /data/orders.bad.\n";
  // All three error lines before the bad-file line count, the repeated UNIQUE failure included.
  // The summary goes above the title.
  EXPECT_EQ(TExceptionReportDlg::ShownText("Convert Has Exception.", details),
            "3 rows were rejected; they are in the bad file /data/orders.bad.\nConvert Has Exception.");
  // Errors without a bad file keep their short form.
  EXPECT_EQ(TExceptionReportDlg::ShownText("Access violation at address 0", "[x] [error]\tboom\n"), "Memory Error");
}
