#pragma once
// The database side of the unattended job: logon, then a workspace, a
// session or an SQL script.
#include <string>

#include "app/CmdLineProcessor.h"

class TDBObjectFactory;
class TDBConvertObjectFactory;

class TDBConvertCmdLineProcessor : public TCmdLineProcessor {
 public:
  void SetSourceDBObjectFactory(TDBObjectFactory* f) { FSourceDBObjectFactory = f; }
  void SetDestDBObjectFactory(TDBObjectFactory* f) { FDestDBObjectFactory = f; }
  void SetSourceConvertObjectFactory(TDBConvertObjectFactory* f) { FSourceConvertObjectFactory = f; }
  void SetDestConvertObjectFactory(TDBConvertObjectFactory* f) { FDestConvertObjectFactory = f; }

  bool Logon();
  // Any argument whose lower-case name contains "database" or "server".
  bool HasDBParams() const;
  bool SessionHasSection(const std::string& section) const;
  void RunWorkspace();
  void RunSession();
  void ExecuteSqlFile();

 protected:
  bool ProcessCmd() override;

 private:
  bool LogonSide(TDBObjectFactory* factory, bool fromCmdLine, const std::string& section);

  std::string FWorkspace;
  std::string FSession;
  std::string FSqlFile;
  std::string FSqlTarget;  // "source", "dest" or "check"
  TDBObjectFactory* FSourceDBObjectFactory = nullptr;
  TDBObjectFactory* FDestDBObjectFactory = nullptr;
  TDBConvertObjectFactory* FSourceConvertObjectFactory = nullptr;
  TDBConvertObjectFactory* FDestConvertObjectFactory = nullptr;
};
