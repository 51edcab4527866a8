/*
 * Writes an error report as a plain text file named after the local time and copies the screenshot
 * field's file beside it. Text writes one-line values as "name: value" and values of several lines
 * as indented lines, each with any trailing carriage return removed.
 */
#include "periphery/ReportSaver.h"

#include <ctime>
#include <filesystem>

#include "infra/Exception.h"
#include "infra/FileUtil.h"
#include "infra/StrUtil.h"
#include "periphery/ErrorReport.h"

std::string TReportSaver::Text(const TErrorReport& report) {
  std::string text;
  for (const auto& [name, value] : report.Fields()) {
    if (value.find('\n') == std::string::npos) {
      text += name + ": " + value + "\n";
      continue;
    }
    text += name + ":\n";
    for (std::string line : SplitString(value, '\n')) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      text += "    " + line + "\n";
    }
  }
  return text;
}

std::string TReportSaver::Save(const std::string& folder, const TErrorReport& report, std::time_t when) {
  std::tm t{};
  localtime_r(&when, &t);
  char stamp[32];
  // The stamp has a resolution of one second, so two saves in the same second into the same folder
  // share file names and overwrite each other.
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &t);
  const std::string base = JoinPath(folder, std::string("error-report-") + stamp);
  const std::string textFile = base + ".txt";
  WriteStringToFile(textFile, Text(report));
  if (const std::string shot = report.Field("screenshot"); !shot.empty()) {
    std::error_code ec;
    std::filesystem::copy_file(shot, base + ".jpg", std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) throw EInOutError("Cannot copy \"" + shot + "\" to \"" + base + ".jpg\": " + ec.message());
  }
  return textFile;
}
