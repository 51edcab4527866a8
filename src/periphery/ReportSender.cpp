#include "periphery/ReportSender.h"

#include <curl/curl.h>

#include <memory>

#include "infra/Exception.h"
#include "infra/StrUtil.h"
#include "periphery/ErrorReport.h"

namespace {

// libcurl calls this with each piece of the response body; returning anything other than
// size*count would abort the transfer.
std::size_t OnWrite(char* data, std::size_t size, std::size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

struct TCurlDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
  void operator()(curl_mime* m) const { curl_mime_free(m); }
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

void Check(CURLcode code) {
  if (code != CURLE_OK) throw EError(std::string("Send Report: ") + curl_easy_strerror(code));
}

}  // namespace

// Matches anywhere in the lowered name, so "photo.JPG" and "jpg_dump.bin" both give the jpeg type;
// when a name contains several of the words, the order of the checks decides.
std::string TReportSender::ImageContentType(const std::string& fileName) {
  const std::string lower = LowerCase(fileName);
  if (lower.find("jpg") != std::string::npos) return "mime/jpeg";
  if (lower.find("gif") != std::string::npos) return "mime/gif";
  if (lower.find("png") != std::string::npos) return "mime/png";
  return "";
}

std::string TReportSender::Send(const std::string& url, const TErrorReport& report) const {
  const std::string lowerUrl = LowerCase(url);
  const bool loopback = AllowLoopbackHttp && lowerUrl.rfind("http://127.0.0.1", 0) == 0;
  if (lowerUrl.rfind("https://", 0) != 0 && !loopback)
    throw EError("Send Report: the report address must start with https://: " + url);
  curl_global_init(CURL_GLOBAL_DEFAULT);
  std::unique_ptr<CURL, TCurlDeleter> curl(curl_easy_init());
  if (!curl) throw EError("Send Report: cannot start a transfer.");
  CURL* c = curl.get();
  std::unique_ptr<curl_mime, TCurlDeleter> mime(curl_mime_init(c));
  for (const auto& [name, value] : report.Fields()) {
    curl_mimepart* part = curl_mime_addpart(mime.get());
    curl_mime_name(part, name.c_str());
    if (LowerCase(name).find("screenshot") != std::string::npos) {
      Check(curl_mime_filedata(part, value.c_str()));
      if (const std::string type = ImageContentType(value); !type.empty()) curl_mime_type(part, type.c_str());
    } else {
      curl_mime_data(part, value.data(), value.size());
      curl_mime_type(part, "text/plain; charset=UTF-8");
      curl_mime_encoder(part, "8bit");
    }
  }
  // No "Expect: 100-continue" round trip: the whole form goes at once.
  std::unique_ptr<curl_slist, TCurlDeleter> headers(curl_slist_append(nullptr, "Expect:"));
  std::string answer;
  char errorText[CURL_ERROR_SIZE] = "";
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &OnWrite);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &answer);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(TimeoutSeconds));
  curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
  // Redirects would resend the form; the service answers where it is asked.
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  // If this libcurl build rejects any of these options, the send stops before anything is
  // transmitted.
  if (curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, loopback ? "http" : "https") != CURLE_OK ||
      curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L) != CURLE_OK ||
      curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L) != CURLE_OK ||
      curl_easy_setopt(c, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2)) != CURLE_OK)
    throw EError("Send Report: this libcurl cannot make a verified TLS connection.");
  const CURLcode code = curl_easy_perform(c);
  if (code != CURLE_OK)
    throw EError("Send Report: " + std::string(errorText[0] ? errorText : curl_easy_strerror(code)));
  // Redirects are not followed, so a 3xx answer means the report went nowhere.
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  if (status >= 300)
    throw EError("Send Report: the service answered " + std::to_string(status) + " (redirect not followed).");
  return answer;
}
