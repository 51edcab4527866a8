/*
 * Extends base validation and file creation with the two optional logons, which are checked first
 * and saved first to the session file's SourceDB and TargetDB sections.
 */
#include "app/LogonBatchOptions.h"

#include "sqlite/DBLogonOption.h"

bool TLogonBatchOptions::Validate() {
  for (TDBLogonOption* option : {SourceLogonOption, DestLogonOption}) {
    if (option && !option->Validate()) {
      // A failing logon's own message is kept, and the base checks are never run.
      Message = option->Message;
      return false;
    }
    // The logon is written into the session file with the script.
    if (option && !(Message = PathProblem(option->DatabaseText())).empty()) return false;
  }
  return TBatchOptions::Validate();
}

void TLogonBatchOptions::CreateFiles() {
  if (SourceLogonOption) SourceLogonOption->SaveToIni(SessionFile, "SourceDB");
  if (DestLogonOption) DestLogonOption->SaveToIni(SessionFile, "TargetDB");
  TBatchOptions::CreateFiles();
}
