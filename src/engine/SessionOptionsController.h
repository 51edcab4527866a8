#pragma once
// What the session's page controllers offer the session mapper: copy the
// session's options into the page, copy the page back, check the page.
class TSessionOptionsController {
 public:
  virtual ~TSessionOptionsController() = default;
  virtual void LoadSessionOptions() = 0;
  virtual void SaveSessionOptions() = 0;
  virtual bool Validate() = 0;
};
