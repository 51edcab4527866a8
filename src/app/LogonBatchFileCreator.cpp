/*
 * Extends the base creator's options with the two logons this creator was given.
 */
#include "app/LogonBatchFileCreator.h"

#include "app/LogonBatchOptions.h"

std::unique_ptr<TBatchOptions> TLogonBatchFileCreator::NewOptions(const std::string& sessionFile) {
  auto options = std::make_unique<TLogonBatchOptions>();
  const std::unique_ptr<TBatchOptions> plain = TBatchFileCreator::NewOptions(sessionFile);
  // Copies only the base-class part into the new object; the two logon pointers are set
  // afterwards.
  static_cast<TBatchOptions&>(*options) = *plain;
  options->SourceLogonOption = FSourceLogon;
  options->DestLogonOption = FDestLogon;
  return options;
}
