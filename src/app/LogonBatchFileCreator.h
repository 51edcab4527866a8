/*
 * Keeps the two logons given at construction, without owning them, and passes them to each options
 * object that NewOptions builds.
 */
#pragma once
// Batch files that carry the application's current logon into the session.
#include "app/BatchFileCreator.h"

class TDBLogonOption;

class TLogonBatchFileCreator : public TBatchFileCreator {
 public:
  // Either pointer may be null; the options then skip that logon when validating and saving.
  TLogonBatchFileCreator(TDBLogonOption* sourceLogon, TDBLogonOption* destLogon)
      : FSourceLogon(sourceLogon), FDestLogon(destLogon) {}

  std::unique_ptr<TBatchOptions> NewOptions(const std::string& sessionFile) override;
  TDBLogonOption* SourceLogonOption() const { return FSourceLogon; }
  TDBLogonOption* DestLogonOption() const { return FDestLogon; }

 private:
  TDBLogonOption* FSourceLogon;
  TDBLogonOption* FDestLogon;
};
