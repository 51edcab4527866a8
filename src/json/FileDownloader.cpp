/*
 * Downloads a URL with libcurl into a temporary file beside the target and renames it over the
 * target only after the whole transfer has succeeded. Download builds a TTransfer on its stack and
 * hands it to three curl callbacks. OnHeader tracks each response's status and length and rejects
 * error statuses; OnWrite appends body bytes to the temporary file and reports progress;
 * OnXferInfo stops the transfer on a stop request or a stall. The callbacks never throw: they
 * record errors in TTransfer and return values that make curl abort, and after curl_easy_perform
 * returns, Download turns those records into exceptions and removes the temporary file on any
 * failure or stop.
 */
#include "json/FileDownloader.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>

#include "engine/ProgressMonitor.h"
#include "infra/Exception.h"
#include "infra/StrUtil.h"
#include "infra/WorkControl.h"

namespace {

constexpr long kRedirectMaximum = 15;

// curl_global_init runs once per process, however many downloaders are created.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct TCurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

bool StartsWithText(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

std::string CannotCreateText(const std::string& target, const std::string& reason) {
  return "Cannot create file \"" + target + "\". " + reason;
}

std::string CannotCreateText(const std::string& target, int err) {
  return CannotCreateText(target, std::string(std::strerror(err)));
}

// A fresh file beside the target, so the final rename stays on one file system.
int CreateTempBeside(const std::string& target, std::string& tempPath) {
  // The counter keeps names apart within the process and the pid keeps them apart across
  // processes: target a.json with pid 42 gives a.json.part42_0 on the first call.
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = target + ".part" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    // O_EXCL never opens an existing file. Only a name clash (EEXIST) retries with the next
    // counter; any other error returns -1 at once with errno set.
    int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  // Set after 100 clashes so the caller's errno-based message still names a cause.
  errno = EEXIST;
  return -1;
}

}  // namespace

struct TFileDownloader::TTransfer {
  using TClock = std::chrono::steady_clock;
  TFileDownloader* Owner = nullptr;
  CURL* Curl = nullptr;
  int Fd = -1;
  TClock::time_point Start = TClock::now();
  // Updated by every header and body callback; the stall check measures from it.
  TClock::time_point LastByte = Start;
  // Set by OnXferInfo so that Download can tell a stall from other aborts.
  bool StalledOut = false;
  std::int64_t Received = 0;
  bool Begun = false;
  // Headers of the response being read; a redirect's are replaced by the next one's.
  long Status = 0;
  std::string StatusLine;
  bool HasLocation = false;
  std::int64_t Length = -1;
  bool Chunked = false;
  std::string HttpError;
  std::string WriteError;
  // An exception caught inside a callback, rethrown by Download so that it never crosses curl's C
  // frames.
  std::exception_ptr CallbackError;
};

TFileDownloader::TFileDownloader() { GlobalInit(); }
TFileDownloader::~TFileDownloader() = default;

std::size_t TFileDownloader::OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto& t = *static_cast<TTransfer*>(user);
  // Header lines arrive one per call, including those of interim and redirect responses.
  std::size_t n = size * count;
  t.LastByte = TTransfer::TClock::now();
  std::string_view line(data, n);
  std::string_view text = Trim(line);
  try {
    if (StartsWithText(text, "HTTP/")) {
      t.StatusLine = std::string(text);
      // Each status line starts a new response, so fields left from an earlier redirect or 1xx are
      // cleared. Worked: HTTP/1.1 404 Not Found gives 404 from the text after the first space.
      t.Status = 0;
      std::size_t space = text.find(' ');
      if (space != std::string_view::npos) t.Status = std::atol(std::string(text.substr(space + 1)).c_str());
      t.HasLocation = false;
      t.Length = -1;
      t.Chunked = false;
    } else if (StartsWithText(text, "content-length:")) {
      // 15 is the length of content-length:, and 18 below is that of transfer-encoding:.
      t.Length = std::atoll(std::string(Trim(text.substr(15))).c_str());
    } else if (StartsWithText(text, "transfer-encoding:")) {
      t.Chunked = ContainsText(text.substr(18), "chunked");
    } else if (StartsWithText(text, "location:")) {
      t.HasLocation = true;
    } else if (text.empty()) {
      // A blank line ends a header block. Another block follows a 1xx or a redirect with a
      // Location, so only the final block decides.
      bool interim = t.Status >= 100 && t.Status < 200;
      bool redirect = t.Status >= 300 && t.Status < 400 && t.HasLocation;
      if (!interim && !redirect) {
        if (t.Status >= 400) {
          t.HttpError = t.StatusLine;
          // Returning less than n makes curl abort; the status line becomes Download's error
          // message.
          return 0;
        }
        if (!t.Begun) t.Owner->WorkBegin(t);
      }
    }
  } catch (...) {
    t.CallbackError = std::current_exception();
    return 0;
  }
  return n;
}

std::size_t TFileDownloader::OnWrite(char* data, std::size_t size, std::size_t count, void* user) {
  auto& t = *static_cast<TTransfer*>(user);
  TFileDownloader& self = *t.Owner;
  std::size_t n = size * count;
  t.LastByte = TTransfer::TClock::now();
  // The unattended job's SIGINT/SIGTERM stop a download as Stop does, so
  // its partial file goes too.
  if (ProcessStopRequest().Requested()) self.FStopped = true;
  if (self.FStopped) return 0;
  try {
    if (!t.Begun) self.WorkBegin(t);
    std::size_t done = 0;
    while (done < n) {
      // Loops until all n bytes are written and retries after EINTR; any other write error aborts
      // the transfer and keeps its text for Download.
      ssize_t w = ::write(t.Fd, data + done, n - done);
      if (w < 0) {
        if (errno == EINTR) continue;
        t.WriteError = std::strerror(errno);
        return 0;
      }
      done += static_cast<std::size_t>(w);
    }
    t.Received += static_cast<std::int64_t>(n);
    self.Work(t);
  } catch (...) {
    t.CallbackError = std::current_exception();
    return 0;
  }
  // FStopped is read again after Work, so if it was set in the meantime the transfer ends with
  // this chunk.
  return self.FStopped ? 0 : n;
}

int TFileDownloader::OnXferInfo(void* user, std::int64_t, std::int64_t, std::int64_t, std::int64_t) {
  auto& t = *static_cast<TTransfer*>(user);
  if (ProcessStopRequest().Requested()) t.Owner->FStopped = true;
  // A nonzero return makes curl abort the transfer.
  if (t.Owner->FStopped) return 1;
  // Once connected, the time since the last byte (or since the connection,
  // while the server has said nothing yet) ends a stalled transfer. Kept
  // here rather than as curl's low-speed limit, which averages over several
  // seconds and so waits longer than set after a first burst of data.
  curl_off_t connectTime = 0;
  // No stall is judged until curl reports a connect time, which is given in microseconds;
  // CONNECTTIMEOUT covers the wait before that.
  if (curl_easy_getinfo(t.Curl, CURLINFO_CONNECT_TIME_T, &connectTime) != CURLE_OK || connectTime <= 0) return 0;
  const auto connected = t.Start + std::chrono::microseconds(connectTime);
  const auto quietSince = std::max(t.LastByte, connected);
  // Worked: with a 30 s timeout, a connection at 0.2 s and the last byte at 10 s, quietSince is 10
  // s, so the transfer ends at 40 s.
  if (TTransfer::TClock::now() - quietSince >= std::chrono::seconds(t.Owner->FStallTimeout)) {
    t.StalledOut = true;
    return 1;
  }
  return 0;
}

void TFileDownloader::WorkBegin(TTransfer& t) {
  t.Begun = true;
  FContentLength = t.Length;
  // A chunked body, or a missing or zero length, counts as unknown, and the monitor then runs on a
  // 0..100 scale.
  FLengthKnown = t.Length > 0 && !t.Chunked;
  if (FMonitor) FMonitor->SetMax(FLengthKnown ? FContentLength : 100);
}

void TFileDownloader::Work(TTransfer& t) {
  if (FMonitor) {
    if (FLengthKnown) {
      FMonitor->Progress(t.Received);
    } else {
      // Without a length the bar climbs to 95 and then keeps moving near the end.
      if (FSimulatedPosition > 90) FSimulatedPosition = 80;
      // Traced: 5, 10, up to 90, 95; then 95 resets to 80 and gains 5, so the bar cycles through
      // 85, 90 and 95.
      FSimulatedPosition += 5;
      FMonitor->Progress(FSimulatedPosition);
    }
  }
  // The window's sink keeps the window responsive between chunks.
  if (FSink) FSink->Progress(t.Received, FLengthKnown ? FContentLength : -1);
}

bool TFileDownloader::Download(const std::string& url, const std::string& target) {
  // Each run starts from cleared state, so one downloader can be reused.
  FStopped = false;
  FSimulatedPosition = 0;
  FContentLength = -1;
  FLengthKnown = false;
  if (FMonitor) FMonitor->Reset();

  TTransfer t;
  t.Owner = this;
  std::string tempPath;
  try {
    // An empty target leaves no place for a temporary file.
    if (target.empty()) throw EInOutError(CannotCreateText(target, ENOENT));
    t.Fd = CreateTempBeside(target, tempPath);
    if (t.Fd < 0) {
      int err = errno;
      // Nothing was created, so the handler must not unlink anything.
      tempPath.clear();
      throw EInOutError(CannotCreateText(target, err));
    }

    std::unique_ptr<CURL, TCurlDeleter> curl(curl_easy_init());
    if (!curl) throw EError("Cannot start the HTTP client.");
    char errorText[CURL_ERROR_SIZE] = {0};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(c, CURLOPT_USERAGENT, kDownloadUserAgent);
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, kRedirectMaximum);
    // Only http and https, also after a redirect; verified peers on TLS 1.2 or newer.
    // A client that cannot promise these does not download at all.
    if (curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https") != CURLE_OK ||
        curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") != CURLE_OK ||
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L) != CURLE_OK ||
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L) != CURLE_OK ||
        curl_easy_setopt(c, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2)) != CURLE_OK)
      throw EError("The HTTP client cannot restrict protocols or verify TLS peers.");
    // Keeps libcurl from using signals, for example for its name-lookup timeouts.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(FConnectTimeout));
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &TFileDownloader::OnHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &TFileDownloader::OnWrite);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &TFileDownloader::OnXferInfo);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);

    t.Curl = c;
    // The clock restarts just before the transfer, so setup time does not count toward a stall.
    t.Start = t.LastByte = TTransfer::TClock::now();
    CURLcode res = curl_easy_perform(c);
    int closeResult = ::close(t.Fd);
    // errno is read at once, before later calls can overwrite it.
    int closeErr = errno;
    t.Fd = -1;

    // A stop is not an error: the partial file is deleted and false is returned.
    if (FStopped) {
      ::unlink(tempPath.c_str());
      tempPath.clear();
      if (FMonitor) {
        FMonitor->Progress(0);
        FMonitor->SetStatus("Download Stopped.");
      }
      return false;
    }
    // Recorded causes are checked first, because any callback's abort otherwise shows up only as
    // curl's generic result code.
    if (t.CallbackError) std::rethrow_exception(t.CallbackError);
    if (!t.HttpError.empty()) throw EError(t.HttpError);
    if (!t.WriteError.empty()) throw EInOutError(CannotCreateText(target, t.WriteError));
    if (t.StalledOut)
      throw EError("No data from " + url + " for " + std::to_string(FStallTimeout) +
                   " seconds (config.ini [Download] StallTimeout).");
    // Only a connect timeout is set on the handle, so a timeout code is reported as that.
    if (res == CURLE_OPERATION_TIMEDOUT)
      throw EError("No connection to " + url + " within " + std::to_string(FConnectTimeout) +
                   " seconds (config.ini [Download] ConnectTimeout).");
    if (res != CURLE_OK) throw EError(errorText[0] ? errorText : curl_easy_strerror(res));
    // A failed close can mean data was never written, so it fails the download even after curl
    // succeeded.
    if (closeResult != 0) throw EInOutError(CannotCreateText(target, closeErr));
    // A transfer that never reached a final header block or body still gets the monitor's scale
    // before its final position is set.
    if (!t.Begun) WorkBegin(t);
    // Only now is the target replaced; the temporary name is cleared so the handler will not
    // delete the renamed file.
    if (std::rename(tempPath.c_str(), target.c_str()) != 0) throw EInOutError(CannotCreateText(target, errno));
    tempPath.clear();
    if (FMonitor) {
      FMonitor->SetPosition(FLengthKnown ? FContentLength : 100);
      FMonitor->SetStatus("Download Complete.");
    }
    return true;
  } catch (...) {
    // Any failure closes the descriptor if it is still open and removes the partial file before
    // the exception goes on.
    if (t.Fd >= 0) ::close(t.Fd);
    if (!tempPath.empty()) ::unlink(tempPath.c_str());
    if (FMonitor) {
      FMonitor->Progress(0);
      FMonitor->SetStatus("Download Failed.");
    }
    throw;
  }
}
