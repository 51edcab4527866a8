#pragma once
// Adds the session object factory, the session manager and the logon
// batch-file creator. Objects of later layers are made through the Create*
// hooks; shared_ptr lets this layer own types it only declares.
#include <memory>

#include "app/DataApp.h"

class TConvertSessionObjectFactory;
class TDBLogonOption;
class TLogonBatchFileCreator;
class TSessionManager;

class TConvertApp : public TDataApp {
 public:
  TConvertApp();
  ~TConvertApp() override;

  // Throws "TConvertApp not create." when there is no such object.
  static TConvertApp* Instance();

  // Runs the job or the window application, then frees the application object.
  int Run() override;

  virtual void CreateObjects() = 0;
  virtual void FreeObjects() = 0;
  virtual std::shared_ptr<TConvertSessionObjectFactory> CreateSessionObjectFactory() = 0;
  virtual TDBLogonOption* GetSourceLogonOption() = 0;
  virtual TDBLogonOption* GetDestLogonOption() = 0;
  virtual std::shared_ptr<TLogonBatchFileCreator> CreateLogonBatchFileCreator(TDBLogonOption* sourceLogon,
                                                                              TDBLogonOption* destLogon);
  virtual std::shared_ptr<TSessionManager> CreateSessionManager(TLogonBatchFileCreator* /*creator*/) { return nullptr; }
  // Makes every layer's classes findable by qualified name.
  virtual void RegisterClasses() {}
  // Sets (or clears) the process-wide session object factory reference.
  virtual void PublishSessionObjectFactory(TConvertSessionObjectFactory* /*factory*/) {}

  TConvertSessionObjectFactory* SessionObjectFactory() const { return FSessionObjectFactory.get(); }
  TSessionManager* SessionManager() const { return FSessionManager.get(); }
  TLogonBatchFileCreator* LogonBatchFileCreator() const { return FLogonBatchFileCreator.get(); }

 protected:
  void Construct() override;
  void Destruct() override;

  std::shared_ptr<TConvertSessionObjectFactory> FSessionObjectFactory;
  std::shared_ptr<TSessionManager> FSessionManager;
  std::shared_ptr<TLogonBatchFileCreator> FLogonBatchFileCreator;
  bool FConstructed = false;
};
