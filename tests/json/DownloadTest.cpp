/*
 * Tests TFileDownloader against local servers: the routes of TTestHttpServer, an openssl TLS
 * server with a self-signed certificate, listeners that never answer, and a server whose body
 * stalls. The fixture makes a fresh folder for each test, clears proxy variables and attaches
 * TRecordingMonitor to the downloader. Each test then checks the file written, the exception
 * thrown and the sequence of monitor calls. Every failure, timeout and stop must leave an earlier
 * target file as it was, with no other entry in the folder.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "DownloadTestServer.h"
#include "engine/ProgressMonitor.h"
#include "infra/Exception.h"
#include "infra/WorkControl.h"
#include "json/FileDownloader.h"

// This is the process environment, passed to posix_spawnp so that the spawned openssl processes
// inherit it.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// Records every call as text; OnProgress may act during a transfer.
class TRecordingMonitor : public TProgressMonitor {
 public:
  // Events keeps every call in order as text, and Progresses keeps only the Progress values for
  // numeric checks. ProgressCount is atomic because a stopper thread polls it while the download
  // thread increments it.
  std::vector<std::string> Events;
  std::vector<int64_t> Progresses;
  std::function<void(int64_t)> OnProgress;
  std::atomic<int> ProgressCount{0};

  void SetMax(int64_t n) override { Events.push_back("SetMax " + std::to_string(n)); }
  void Progress(int64_t n) override {
    Events.push_back("Progress " + std::to_string(n));
    Progresses.push_back(n);
    ++ProgressCount;
    // OnProgress runs inside the downloader's progress call, so a test can call Stop in the middle
    // of a transfer.
    if (OnProgress) OnProgress(n);
  }
  void SetPosition(int64_t n) override { Events.push_back("SetPosition " + std::to_string(n)); }
  void Reset() override { Events.push_back("Reset"); }
  void SetHint(const std::string& text) override { Events.push_back("SetHint " + text); }
  void SetStatus(const std::string& text) override { Events.push_back("SetStatus " + text); }
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class DownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Proxy settings in the environment are cleared so that requests go straight to the local test
    // servers.
    for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
      unsetenv(name);
    // The process id and a counter give each test its own folder, and remove_all first clears
    // anything left under the same name.
    static std::atomic<int> counter{0};
    Dir = fs::temp_directory_path() /
          ("ferrolune-download-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(Dir);
    fs::create_directories(Dir);
    Target = (Dir / "data.json").string();
    // The monitor is attached before any test body runs, so it records from the downloader's first
    // call.
    Downloader.SetProgressMonitor(&Monitor);
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload keeps a failing cleanup from throwing out of TearDown.
    fs::remove_all(Dir, ec);
  }
  // Only the target may be left in the folder: no temporary files.
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(Dir)) names.push_back(e.path().filename().string());
    return names;
  }

  // Server is declared first, so it is constructed before, and destroyed after, the monitor and
  // the downloader.
  TTestHttpServer Server{ServeTestRoutes};
  fs::path Dir;
  std::string Target;
  TRecordingMonitor Monitor;
  TFileDownloader Downloader;
};

TEST_F(DownloadTest, KnownLengthReportsBytesAndWritesTheFile) {
  ASSERT_TRUE(Downloader.Download(Server.Url("/plain"), Target));
  std::string body = PlainBody();
  EXPECT_EQ(ReadAll(Target), body);
  EXPECT_TRUE(Downloader.LengthKnown());
  EXPECT_EQ(Downloader.ContentLength(), static_cast<int64_t>(body.size()));

  const std::string size = std::to_string(body.size());
  // With a known length the events start with Reset and SetMax of the body size, and the progress
  // values rise strictly up to that size. The last two events set the position to the size and
  // report completion.
  ASSERT_GE(Monitor.Events.size(), 4u);
  EXPECT_EQ(Monitor.Events[0], "Reset");
  EXPECT_EQ(Monitor.Events[1], "SetMax " + size);
  ASSERT_FALSE(Monitor.Progresses.empty());
  for (size_t i = 1; i < Monitor.Progresses.size(); ++i) EXPECT_GT(Monitor.Progresses[i], Monitor.Progresses[i - 1]);
  EXPECT_EQ(Monitor.Progresses.back(), static_cast<int64_t>(body.size()));
  size_t n = Monitor.Events.size();
  EXPECT_EQ(Monitor.Events[n - 2], "SetPosition " + size);
  EXPECT_EQ(Monitor.Events[n - 1], "SetStatus Download Complete.");

  std::string request = Server.LastRequest();
  // The request line is HTTP/1.1, and the User-Agent header must match this exact text, including
  // the tab after the colon.
  EXPECT_NE(request.find("GET /plain HTTP/1.1\r\n"), std::string::npos);
  EXPECT_NE(request.find("User-Agent: \tMozilla/5.0 (Windows NT 10.0; Win64; x64; rv:60.0) "
                         "Gecko/20100101 Firefox/60.0\r\n"),
            std::string::npos)
      << request;
  // Only the target remains, so no temporary file is left after a successful download.
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"data.json"});
}

// Counts the turns the window's event loop would get.
struct TCountingSink : TProgressSink {
  // Each call stands for one turn of the window's loop; done and total are kept from the latest
  // call.
  void Progress(std::int64_t done, std::int64_t total) override {
    ++Turns;
    LastDone = done;
    LastTotal = total;
  }
  int Turns = 0;
  std::int64_t LastDone = 0, LastTotal = 0;
};

TEST_F(DownloadTest, ChunkedClimbsToNinetyFiveThenCycles) {
  TCountingSink sink;
  Downloader.SetProgressSink(&sink);
  // The sink is removed right after the download, so the fixture's downloader holds no pointer to
  // this local object.
  bool written = Downloader.Download(Server.Url("/chunked"), Target);
  Downloader.SetProgressSink(nullptr);
  ASSERT_TRUE(written);
  // The window stays responsive: its sink is told after every progress step,
  // with the bytes received and no total (the length is unknown).
  EXPECT_EQ(sink.Turns, static_cast<int>(Monitor.Progresses.size()));
  EXPECT_EQ(sink.LastDone, static_cast<std::int64_t>(std::filesystem::file_size(Target)));
  EXPECT_EQ(sink.LastTotal, -1);
  EXPECT_FALSE(Downloader.LengthKnown());
  EXPECT_EQ(ReadAll(Target).substr(0, 9), "{\"n\":100}");
  // Without a known length the monitor's maximum is 100, and progress moves on that scale in steps
  // of 5.
  EXPECT_EQ(Monitor.Events[1], "SetMax 100");
  // 5, 10, ..., 95, then 85, 90, 95 over and over.
  ASSERT_GE(Monitor.Progresses.size(), 22u) << "the server sends 40 separate chunks";
  for (size_t i = 0; i < Monitor.Progresses.size(); ++i) {
    // Events 0 to 18 give 5(i+1), which is 5 to 95; from event 19 on, (i - 19) % 3 cycles through
    // 85, 90 and 95, so event 19 is 85 and event 22 is 85 again.
    int64_t expected = i < 19 ? 5 * static_cast<int64_t>(i + 1) : 85 + 5 * static_cast<int64_t>((i - 19) % 3);
    EXPECT_EQ(Monitor.Progresses[i], expected) << "event " << i;
  }
  size_t n = Monitor.Events.size();
  // On completion the position is set to the maximum of 100, not to the byte count.
  EXPECT_EQ(Monitor.Events[n - 2], "SetPosition 100");
  EXPECT_EQ(Monitor.Events[n - 1], "SetStatus Download Complete.");
}

TEST_F(DownloadTest, RedirectIsFollowed) {
  ASSERT_TRUE(Downloader.Download(Server.Url("/redirect"), Target));
  // The redirect's target serves the same body as /plain.
  EXPECT_EQ(ReadAll(Target), PlainBody());
  EXPECT_EQ(Monitor.Events.back(), "SetStatus Download Complete.");
}

// Every failure leaves the earlier file untouched and no temporary file behind.
TEST_F(DownloadTest, FailuresKeepThePreviousFile) {
  // MessagePart is a piece the error text must contain; an empty part only requires that an
  // exception with some text is thrown.
  struct TCase {
    const char* Path;
    const char* MessagePart;
  };
  const TCase cases[] = {
      {"/missing", "404"},
      {"/broken", ""},  // the server stops mid-transfer
      {"/tofile", ""},  // a redirect to another scheme is refused
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Path);
    { std::ofstream(Target, std::ios::binary) << "good"; }
    Monitor.Events.clear();
    try {
      Downloader.Download(Server.Url(c.Path), Target);
      ADD_FAILURE() << "no error";
    } catch (const EError& e) {
      EXPECT_NE(std::string(e.what()).find(c.MessagePart), std::string::npos) << e.what();
      EXPECT_FALSE(std::string(e.what()).empty());
    }
    EXPECT_EQ(ReadAll(Target), "good");
    ASSERT_GE(Monitor.Events.size(), 2u);
    // On failure the last two events are Progress 0, which resets the progress, and then the
    // failed status.
    EXPECT_EQ(Monitor.Events[Monitor.Events.size() - 2], "Progress 0");
    EXPECT_EQ(Monitor.Events.back(), "SetStatus Download Failed.");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"data.json"});
  }
}

TEST_F(DownloadTest, NotFoundNamesTheStatus) {
  try {
    Downloader.Download(Server.Url("/missing"), Target);
    FAIL() << "no error";
  } catch (const EError& e) {
    // The 404 message is exactly the server's status line.
    EXPECT_STREQ(e.what(), "HTTP/1.1 404 Not Found");
  }
  // No earlier file existed here, and the failure creates none.
  EXPECT_FALSE(fs::exists(Target));
}

TEST_F(DownloadTest, UnwritableTargetFails) {
  // The target's folder does not exist, so writing fails with EInOutError, and the status still
  // reports the failure.
  std::string target = (Dir / "no-such-folder" / "data.json").string();
  EXPECT_THROW(Downloader.Download(Server.Url("/plain"), target), EInOutError);
  EXPECT_EQ(Monitor.Events.back(), "SetStatus Download Failed.");
}

TEST_F(DownloadTest, StopEndsTheTransferAndKeepsThePreviousFile) {
  // Stop is tried both from inside a progress callback on the download thread and from a second
  // thread; in both cases Download must return false rather than throw.
  for (bool fromOtherThread : {false, true}) {
    SCOPED_TRACE(fromOtherThread ? "other thread" : "progress callback");
    { std::ofstream(Target, std::ios::binary) << "good"; }
    Monitor.Events.clear();
    Monitor.ProgressCount = 0;
    std::thread stopper;
    if (fromOtherThread) {
      // The callback is cleared so that the first pass's Stop does not fire again during the
      // second pass.
      Monitor.OnProgress = nullptr;
      stopper = std::thread([this] {
        while (Monitor.ProgressCount < 3) TTestHttpServer::Pause(5);
        Downloader.Stop();
      });
    } else {
      Monitor.OnProgress = [this](int64_t) {
        // Here Stop is called during the third progress call, on the download thread itself.
        if (Monitor.ProgressCount == 3) Downloader.Stop();
      };
    }
    bool written = Downloader.Download(Server.Url("/slow"), Target);
    // The stopper is joined before the checks so that it cannot outlive this pass.
    if (stopper.joinable()) stopper.join();
    EXPECT_FALSE(written);
    EXPECT_TRUE(Downloader.Stopped());
    EXPECT_EQ(ReadAll(Target), "good");
    // The slow route would take ten seconds; a stopped transfer ends long before.
    EXPECT_LT(Monitor.ProgressCount, 100);
    ASSERT_GE(Monitor.Events.size(), 2u);
    EXPECT_EQ(Monitor.Events[Monitor.Events.size() - 2], "Progress 0");
    // A stop ends with its own status, distinct from the failure status.
    EXPECT_EQ(Monitor.Events.back(), "SetStatus Download Stopped.");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"data.json"});
  }
}

// A TLS server on 127.0.0.1 with a self-signed certificate (the openssl tool's own
// test server); the download must refuse it and say why.
class TTlsServer {
 public:
  explicit TTlsServer(const fs::path& dir) {
    std::string key = (dir / "key.pem").string(), cert = (dir / "cert.pem").string();
    if (Run({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-subj",
             "/CN=127.0.0.1", "-days", "1", "-keyout", key, "-out", cert}) != 0)
      return;
    // Binding to port 0 lets the system pick a free port, which getsockname reads back; the probe
    // socket is then closed and the port number passed to s_server.
    int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&addr), &len);
    Port = ntohs(addr.sin_port);
    ::close(probe);
    Pid = Spawn({"openssl", "s_server", "-quiet", "-www", "-accept", "127.0.0.1:" + std::to_string(Port), "-cert", cert,
                 "-key", key});
    // Tries to connect up to 250 times with pauses, stopping early once the server accepts or if
    // spawning failed.
    for (int i = 0; i < 250 && Pid > 0 && !Ready(); ++i) TTestHttpServer::Pause(20);
  }
  ~TTlsServer() {
    // SIGTERM followed by waitpid ensures the server process does not outlive the test as a
    // running or zombie process.
    if (Pid > 0) {
      ::kill(Pid, SIGTERM);
      ::waitpid(Pid, nullptr, 0);
    }
  }
  // Makes a plain TCP connect without a TLS handshake; success only means something is listening
  // on the port.
  bool Ready() const {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(Port));
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
  }

  int Port = 0;
  pid_t Pid = -1;

 private:
  // argv points into the caller's strings, which outlive the spawn call. The child's stdout and
  // stderr go to /dev/null, and the function returns -1 when spawning fails.
  static pid_t Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }
  // Returns the exit code, or -1 if spawning failed, waitpid failed or the child did not exit
  // normally.
  static int Run(const std::vector<std::string>& args) {
    pid_t pid = Spawn(args);
    int status = 0;
    if (pid <= 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

TEST_F(DownloadTest, UntrustedCertificateIsRefused) {
  TTlsServer tls(Dir);
  // The test is skipped, not failed, when no server could be started.
  if (tls.Pid <= 0 || !tls.Ready()) GTEST_SKIP() << "the openssl tool is not available";
  { std::ofstream(Target, std::ios::binary) << "good"; }
  try {
    Downloader.Download("https://127.0.0.1:" + std::to_string(tls.Port) + "/", Target);
    FAIL() << "a self-signed certificate was accepted";
  } catch (const EError& e) {
    // The error must mention the certificate; the earlier file must stay, and the status must
    // report failure.
    EXPECT_NE(std::string(e.what()).find("certificate"), std::string::npos) << e.what();
  }
  EXPECT_EQ(ReadAll(Target), "good");
  EXPECT_EQ(Monitor.Events.back(), "SetStatus Download Failed.");
}

}  // namespace

namespace {

// A listening socket on 127.0.0.1 that never accepts. With fill, its queue
// is first filled, so that a new connection is never completed either.
class TDeafListener {
 public:
  // Port 0 lets the system choose the port. With fill, listen gets a backlog of 0 and three
  // nonblocking connects are made, their results unchecked, before a pause. Without fill, the
  // backlog is 8 and nothing is ever accepted or sent.
  explicit TDeafListener(bool fill) {
    FFd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(FFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(FFd, fill ? 0 : 8);
    socklen_t len = sizeof addr;
    ::getsockname(FFd, reinterpret_cast<sockaddr*>(&addr), &len);
    Port = ntohs(addr.sin_port);
    for (int i = 0; fill && i < 3; ++i) {
      int c = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      ::connect(c, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
      FFillers.push_back(c);
    }
    if (fill) TTestHttpServer::Pause(100);
  }
  ~TDeafListener() {
    for (int c : FFillers) ::close(c);
    ::close(FFd);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(Port) + "/data.json"; }
  int Port = 0;

 private:
  int FFd = -1;
  std::vector<int> FFillers;
};

// Headers and a tenth of the body, then nothing until the client gives up.
void ServeStalledBody(TTestHttpServer& server, int fd, const std::string&) {
  // Content-Length 1000 promises ten times the 100 bytes sent, so the client keeps waiting for
  // more; if the send fails, the handler simply returns.
  if (!TTestHttpServer::Send(
          fd, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n" + std::string(100, 'x')))
    return;
  // Up to 1000 polls of 20 ms, about twenty seconds, ending early when the server is stopping or
  // the socket becomes readable, as it does once the client closes.
  for (int i = 0; i < 1000 && !server.Stopping(); ++i) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 20) > 0) return;  // the client closed
  }
}

}  // namespace

// A connection that never completes, a server that never answers and a body
// that stalls all end after the set time, like Stop: the previous file stays,
// no partial file is left, and the error names the URL and what timed out.
TEST_F(DownloadTest, TimeoutsEndTheTransfer) {
  // Both timeouts are set to 1 second, which matches the "1 seconds" in every expected message.
  Downloader.SetTimeouts(1, 1);
  TDeafListener unreachable(true), silent(false);
  TTestHttpServer stalling(ServeStalledBody);
  struct TCase {
    std::string Url;
    std::string Message;
  };
  // The listener without fill gives a stall message rather than a connect message, and the
  // stalling server, which sends part of the body first, also ends with the stall message.
  const TCase cases[] = {
      {unreachable.Url(),
       "No connection to " + unreachable.Url() + " within 1 seconds (config.ini [Download] ConnectTimeout)."},
      {silent.Url(), "No data from " + silent.Url() + " for 1 seconds (config.ini [Download] StallTimeout)."},
      {stalling.Url("/data.json"),
       "No data from " + stalling.Url("/data.json") + " for 1 seconds (config.ini [Download] StallTimeout)."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Url);
    { std::ofstream(Target, std::ios::binary) << "good"; }
    Monitor.Events.clear();
    const auto start = std::chrono::steady_clock::now();
    try {
      Downloader.Download(c.Url, Target);
      ADD_FAILURE() << "no error";
    } catch (const EError& e) {
      // The whole message is compared: the URL, the seconds, and the config key that sets that
      // timeout.
      EXPECT_EQ(std::string(e.what()), c.Message);
    }
    // Ten seconds is a loose bound, far below the stalling server's twenty seconds of polling.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 10.0);
    EXPECT_EQ(ReadAll(Target), "good");
    EXPECT_EQ(Monitor.Events.back(), "SetStatus Download Failed.");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"data.json"});
  }
}
