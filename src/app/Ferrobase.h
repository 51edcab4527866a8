#pragma once
// JSON as the source (no source database), the window application and the
// session object factory for JSON sources.
#include "app/DBConvertApp.h"

class TFerrobase : public TDBConvertApp {
 public:
  void InitSourceDBType() override;
  void RegisterClasses() override;
  std::shared_ptr<TConvertSessionObjectFactory> CreateSessionObjectFactory() override;
  void PublishSessionObjectFactory(TConvertSessionObjectFactory* factory) override;
  std::shared_ptr<TSessionManager> CreateSessionManager(TLogonBatchFileCreator* creator) override;
  // By the arguments' form: a single session or JSON file path (as a file
  // manager passes it) opens the window on it; name=value options run a job.
  bool IsCmdLineMode() override;
  // Runs the window application through the runner set by main; without one
  // logs an error and returns 1.
  int RunGUI() override;
};
