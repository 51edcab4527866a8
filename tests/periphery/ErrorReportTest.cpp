/*
 * Checks how an error report is built, masked, sent and saved. TErrorReport::Fill turns a message
 * and a system-info text into ordered named fields. TReportSender posts those fields as a
 * multipart form and returns the service's answer. TReportSaver writes them to a text file named
 * after a time and copies the screenshot next to it. The send and save tests inherit
 * PeripheryTestHome, so every path lies in a throw-away folder and local time is UTC.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "infra/Exception.h"
#include "infra/FileUtil.h"
#include "infra/StrUtil.h"
#include "json/DownloadTestServer.h"
#include "periphery/ErrorReport.h"
#include "periphery/PeripheryTestHome.h"
#include "periphery/ReportSaver.h"
#include "periphery/ReportSender.h"

namespace {

// The cases show that a category replaces the message only when the known phrase opens it with
// exactly that case. The same phrase later in the text, or in lower case, leaves the whole message
// as it is.
TEST(ErrorReportTest, ShortForms) {
  const std::pair<const char*, const char*> cases[] = {
      {"Assertion failure (x.cpp, line 3)", "Assertion failure"},
      {"Access violation at address 0040 in module x", "Memory Error"},
      {"Connect failed: UniDAC provider", "Database Error"},
      {"an Access violation later", "an Access violation later"},
      {"assertion failure in lower case", "assertion failure in lower case"},
      {"Table \"orders\" not found", "Table \"orders\" not found"},
  };
  for (const auto& [message, shown] : cases) EXPECT_EQ(TErrorReport::ShortMessage(message), shown) << message;
}

TEST(ErrorReportTest, FieldsInOrderWithTheFullMessage) {
  TErrorReport report;
  // The info field is built as "Exception: " + message + a blank CRLF line + "System Info: " + the
  // system text, so the second argument's own CRLFs pass through unchanged.
  report.Fill("Access violation at address 0040", "Debian (Linux)\r\nSystem Language: en");
  std::vector<std::string> names;
  for (const auto& field : report.Fields()) names.push_back(field.first);
  EXPECT_EQ(names, (std::vector<std::string>{"app_name", "os_version", "app_version", "info", "msg"}));
  EXPECT_EQ(report.Field("app_name"), "Ferrolune");
  EXPECT_EQ(report.Field("msg"), "Access violation at address 0040");
  EXPECT_EQ(report.Field("info"),
            "Exception: Access violation at address 0040\r\n\r\nSystem Info: Debian (Linux)\r\nSystem Language: en");
  // Setting a field to an empty value removes it, and a name not yet present is appended after all
  // the others.
  report.SetField("msg", "");
  EXPECT_FALSE(report.HasField("msg"));
  report.SetField("log", "x");
  EXPECT_EQ(report.Fields().back().first, "log");
}

TEST(ErrorReportTest, PasswordsAreMasked) {
  // The value after "password=" is masked in any letter case, quoted or bare, and always becomes
  // six asterisks, so an empty quoted value is masked too and the length never shows. A bare
  // "password=" followed by a space has no value and stays as it is.
  const std::pair<const char*, const char*> cases[] = {
      {" sqlite_database=\"/a.db\" sqlite_password=\"s3cret\" sqlite_unicode=\"1\"",
       " sqlite_database=\"/a.db\" sqlite_password=\"******\" sqlite_unicode=\"1\""},
      {"run password=abc logfile=x.log", "run password=****** logfile=x.log"},
      {"Password=\"a b\"\r\nPASSWORD=\"c\"", "Password=\"******\"\r\nPASSWORD=\"******\""},
      {"password=\"\" and password= alone", "password=\"******\" and password= alone"},
      {"no secret here", "no secret here"},
  };
  for (const auto& [text, masked] : cases) EXPECT_EQ(TErrorReport::MaskPasswords(text), masked) << text;
  TErrorReport report;
  // Fill masks the message it stores, so the report never carries the password in its msg field.
  report.Fill("Logon failed: password=\"top\"", "");
  EXPECT_EQ(report.Field("msg").find("top"), std::string::npos);
}

class ReportSendTest : public PeripheryTestHome {};

// The whole request, body included, as the service saw it.
struct TReceived {
  std::mutex Lock;
  std::string Request;
};

TEST_F(ReportSendTest, PostsTheMultipartFormAndReturnsTheAnswer) {
  TReceived received;
  TTestHttpServer server([&](TTestHttpServer&, int fd, const std::string& path) {
    const std::string request = server.WholeRequest(fd);
    {
      std::lock_guard<std::mutex> lock(received.Lock);
      received.Request = request;
    }
    // Only "/fail" answers 500. This test posts to "/report", so it expects the 200 body.
    const std::string body = path == "/fail" ? "broken" : "<p>Thank you</p>";
    TTestHttpServer::Send(fd, std::string(path == "/fail" ? "HTTP/1.1 500 Oops" : "HTTP/1.1 200 OK") +
                                  "\r\nContent-Length: " + std::to_string(body.size()) +
                                  "\r\nConnection: close\r\n\r\n" + body);
  });
  // The explicit length of 10 keeps both non-ASCII bytes, so the same bytes can be searched for
  // verbatim in the request body.
  WriteStringToFile(Path("screenshot.jpg"), std::string("\xFF\xD8jpegdata", 10));
  TErrorReport report;
  report.Fill("Table not found: \xC3\xA9t\xC3\xA9", "sys");
  report.SetField("screenshot", Path("screenshot.jpg"));

  TReportSender sender;
  // Without AllowLoopbackHttp a plain http URL is refused even when it points at the local test
  // server.
  EXPECT_THROW(sender.Send(server.Url("/report"), report), EError) << "plain http without the test seam";
  sender.AllowLoopbackHttp = true;
  // A host that cannot be resolved still raises EError once plain http is allowed.
  EXPECT_THROW(sender.Send("http://example.invalid/report", report), EError);
  EXPECT_EQ(sender.Send(server.Url("/report"), report), "<p>Thank you</p>");
  std::lock_guard<std::mutex> lock(received.Lock);
  const std::string& r = received.Request;
  // rfind with start 0 returning 0 means the request begins with this text.
  EXPECT_EQ(r.rfind("POST /report ", 0), 0u);
  EXPECT_NE(r.find("multipart/form-data; boundary="), std::string::npos);
  // Text fields go out as UTF-8 with 8bit transfer encoding, so the é bytes arrive unchanged.
  EXPECT_NE(r.find("name=\"msg\"\r\nContent-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n"
                   "Table not found: \xC3\xA9t\xC3\xA9\r\n"),
            std::string::npos)
      << r;
  // The screenshot field is sent as a file part carrying only the file's base name, with its
  // content type taken from the extension.
  EXPECT_NE(r.find("name=\"screenshot\"; filename=\"screenshot.jpg\"\r\nContent-Type: mime/jpeg"), std::string::npos);
  EXPECT_NE(r.find(std::string("\xFF\xD8jpegdata", 10)), std::string::npos);
  // Parts follow the report's field order, so app_name comes before msg.
  EXPECT_LT(r.find("name=\"app_name\""), r.find("name=\"msg\""));
}

TEST_F(ReportSendTest, FailedRequestRaisesItsMessage) {
  TTestHttpServer server([](TTestHttpServer&, int fd, const std::string&) {
    TTestHttpServer::Send(fd, "HTTP/1.1 500 Oops\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  });
  TErrorReport report;
  report.Fill("x", "");
  TReportSender sender;
  sender.AllowLoopbackHttp = true;
  try {
    sender.Send(server.Url("/r"), report);
    FAIL() << "no failure";
  } catch (const EError& e) {
    // A non-success status raises EError whose text includes the status code.
    EXPECT_NE(std::string(e.what()).find("500"), std::string::npos) << e.what();
  }
  // The content type comes from the last extension alone, in any case: ".PNG" gives png, and
  // "a.gif.jpg" gives jpeg.
  EXPECT_EQ(TReportSender::ImageContentType("/a/SHOT.PNG"), "mime/png");
  EXPECT_EQ(TReportSender::ImageContentType("a.gif.jpg"), "mime/jpeg");
}

// Each field is written as "name: value". A multi-line value is written as "name:" followed by
// each line indented four spaces, with CRLF turned into LF, so the blank line becomes four spaces.
TEST_F(ReportSendTest, SavedReportHoldsTheFieldsAndTheScreenshot) {
  WriteStringToFile(Path("screenshot.jpg"), "jpeg");
  TErrorReport report;
  report.Fill("Boom", "Debian\r\nSystem Language: en");
  report.SetField("screenshot", Path("screenshot.jpg"));
  report.SetField("log", "[10:00] DEBUG one\r\n[10:01] ERROR two");
  std::filesystem::create_directories(Path("out"));
  const std::time_t when = Utc(2026, 12, 13, 17, 5);
  const std::string file = TReportSaver::Save(Path("out"), report, when);
  // The file name stamps the given time as year, month, day, hour, minute and then seconds "00".
  // The screenshot copy shares this stem and uses the .jpg extension.
  EXPECT_EQ(file, Path("out/error-report-20261213-170500.txt"));
  const std::string text = ReadFileToString(file);
  EXPECT_EQ(text.rfind("app_name: Ferrolune\nos_version: ", 0), 0u) << text;
  EXPECT_NE(text.find("info:\n    Exception: Boom\n    \n    System Info: Debian\n    System Language: en\n"
                      "msg: Boom\nscreenshot: " +
                      Path("screenshot.jpg") + "\nlog:\n    [10:00] DEBUG one\n    [10:01] ERROR two\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(ReadFileToString(Path("out/error-report-20261213-170500.jpg")), "jpeg");
  // A destination folder that does not exist raises EError.
  EXPECT_THROW(TReportSaver::Save(Path("missing/folder"), report, when), EError);
}

}  // namespace
