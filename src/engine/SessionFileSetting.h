#pragma once
// File settings registered per conversion type.
#include <string>

struct TSessionFileSetting {
  std::string RecentListSubKey;  // "1To1SessionList"
  std::string Filter;            // "... (*.jif)|*.jif"
  std::string DefaultExt;        // "jif", no dot
  std::string SectionName;       // "Load"
};
