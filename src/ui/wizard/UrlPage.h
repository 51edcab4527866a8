#pragma once
// What the 1-to-1 wizard asks of its URL page. The page itself comes from
// the page factory as (source type, "Url").
#include <string>

#include "ui/wizard/WizardDlg.h"

class TUrlPage : public TWizardDlg {
 public:
  using TWizardDlg::TWizardDlg;

  virtual std::string Url() const = 0;
  virtual void SetUrl(const std::string& url) = 0;
  virtual std::string DataFile() const = 0;
  virtual void SetDataFile(const std::string& path) = 0;
  // The checks of Next; false (after its message) when the page cannot be left.
  virtual bool FetchAndCheck() = 0;
};
