#pragma once
// Without a report address the report is saved for the user to attach to a
// bug report: the fields as a text file, plus the screenshot when included.
#include <ctime>
#include <string>

class TErrorReport;

class TReportSaver {
 public:
  // Writes "error-report-<time>.txt" (and the screenshot beside it as
  // "error-report-<time>.jpg") into the folder; returns the text file's path.
  // Throws EInOutError when the folder cannot be written.
  static std::string Save(const std::string& folder, const TErrorReport& report, std::time_t when);
  // The text file's content: "name: value" lines, values of several lines
  // indented below their name.
  static std::string Text(const TErrorReport& report);
};
