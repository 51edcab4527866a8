#pragma once
// The database side of the unattended job: logon, then a workspace, a
// session or an SQL script.
#include <string>
#include <vector>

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

  // The options that choose what the job runs, in the order they are tried.
  static const std::vector<std::string>& JobOptions();

 protected:
  bool ProcessCmd() override;
  // Also refuses a command line without a job and a job option without a value.
  bool CheckParams() override;
  bool IsKnownOption(const std::string& name) const override;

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
