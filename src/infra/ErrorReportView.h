#pragma once
// Where the window shows the errors a run collected; the command line hands none.
#include <string>

class TErrorReportView {
 public:
  virtual ~TErrorReportView() = default;
  virtual void ShowErrorReport(const std::string& title, const std::string& text) = 0;
};
