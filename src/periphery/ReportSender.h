#pragma once
// Posts an error report as one multipart form over HTTPS (peer verified)
// and returns the service's answer.
#include <string>

class TErrorReport;

class TReportSender {
 public:
  // Tests only: plain http to 127.0.0.1 is let through; everything else needs https.
  bool AllowLoopbackHttp = false;
  int TimeoutSeconds = 60;

  // Throws EError with the transfer's message (an HTTP status of 400 or more is one).
  std::string Send(const std::string& url, const TErrorReport& report) const;

  // "mime/jpeg", "mime/gif", "mime/png" by the lower-case file name, else "".
  static std::string ImageContentType(const std::string& fileName);
};
