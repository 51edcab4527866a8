#pragma once
// The controls a progress monitor drives: a bar and three labels. The window
// application implements it with its widgets.
#include <cstdint>
#include <string>

class TProgressView {
 public:
  virtual ~TProgressView() = default;
  virtual void SetBarMax(int64_t max) = 0;
  virtual void SetBarPosition(int64_t position) = 0;
  virtual void SetStatusText(const std::string& text) = 0;
  virtual void SetPercentText(const std::string& text) = 0;
  // Shown in blue and as tool tip; empty hides it.
  virtual void SetHintText(const std::string& text) = 0;
};
