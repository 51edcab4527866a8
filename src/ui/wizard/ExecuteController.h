#pragma once
// Base of the controllers that run the session from the Convert page.
#include "ui/wizard/DataConvertController.h"

class TConvertSession;

class TExecuteController : public TDataConvertController {
 public:
  // The session is this controller's model.
  virtual void SetSession(TConvertSession* session);
  TConvertSession* Session() const { return FSession; }
  // True when every record was written.
  virtual bool Run() = 0;
  virtual void Stop() = 0;

 private:
  TConvertSession* FSession = nullptr;
};

// Stands in while no Convert page is registered.
class TNullExecuteController : public TExecuteController {
 public:
  bool Run() override { return false; }
  void Stop() override {}
};
