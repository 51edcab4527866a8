#pragma once
// Fetches a URL over HTTP or HTTPS into a file, reporting progress to a
// monitor. The file at the target path is replaced only by a complete
// transfer; a failed or stopped one leaves it as it was.
#include <atomic>
#include <cstdint>
#include <string>

class TProgressMonitor;
class TProgressSink;

inline constexpr const char* kDownloadUserAgent =
    "\tMozilla/5.0 (Windows NT 10.0; Win64; x64; rv:60.0) Gecko/20100101 Firefox/60.0";

class TFileDownloader {
 public:
  TFileDownloader();
  ~TFileDownloader();
  TFileDownloader(const TFileDownloader&) = delete;
  TFileDownloader& operator=(const TFileDownloader&) = delete;

  static constexpr int kDefaultConnectTimeout = 30;  // seconds
  static constexpr int kDefaultStallTimeout = 60;

  // Not owned; nullptr reports nowhere.
  void SetProgressMonitor(TProgressMonitor* monitor) { FMonitor = monitor; }
  // Told after every received chunk (bytes so far, the length or -1).
  void SetProgressSink(TProgressSink* sink) { FSink = sink; }
  // Seconds to wait for the connection, and for any byte once connected (a
  // server that accepts and never answers, or a body that stalls); a
  // timeout ends the transfer like Stop but raises an error naming the URL.
  void SetTimeouts(int connectSeconds, int stallSeconds) {
    FConnectTimeout = connectSeconds;
    FStallTimeout = stallSeconds;
  }
  // Returns true when the file was written, false after Stop; raises the
  // transfer's error otherwise (an HTTP status of 400 or more is an error).
  bool Download(const std::string& url, const std::string& target);
  // Safe from a progress callback or from another thread.
  void Stop() { FStopped = true; }
  bool Stopped() const { return FStopped; }

  // Of the last transfer: the announced length (-1 unknown) and whether it counted
  // as known (a positive length and no chunked encoding).
  std::int64_t ContentLength() const { return FContentLength; }
  bool LengthKnown() const { return FLengthKnown; }

 private:
  struct TTransfer;
  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user);
  static std::size_t OnWrite(char* data, std::size_t size, std::size_t count, void* user);
  static int OnXferInfo(void* user, std::int64_t, std::int64_t, std::int64_t, std::int64_t);

  void WorkBegin(TTransfer& t);
  void Work(TTransfer& t);

  TProgressMonitor* FMonitor = nullptr;
  TProgressSink* FSink = nullptr;
  std::atomic<bool> FStopped{false};
  std::int64_t FContentLength = -1;
  bool FLengthKnown = false;
  int FSimulatedPosition = 0;
  int FConnectTimeout = kDefaultConnectTimeout;
  int FStallTimeout = kDefaultStallTimeout;
};
