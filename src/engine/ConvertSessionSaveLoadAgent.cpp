#include "engine/ConvertSessionSaveLoadAgent.h"

#include "engine/ConvertSession.h"
#include "engine/ConvertSessionObjectFactory.h"
#include "engine/SessionManager.h"

void TConvertSessionSaveLoadAgent::Load(const std::string& path) {
  // The same refusals as the command line: a file that is no session, or
  // names a type the wizard cannot show, is not loaded at all.
  if (TConvertSessionObjectFactory* factory = FSession->Factory()) factory->CheckSessionFile(path);
  FSession->LoadFromFile(path);
  FMapper->LoadOptions();
}

bool TConvertSessionSaveLoadAgent::Save() {
  if (!FMapper->Validate()) return false;
  FMapper->SaveOptions();
  return FManager->SaveAs(*FSession);
}

bool TConvertSessionSaveLoadAgent::SaveOnClose() {
  try {
    FMapper->SaveOptions();
    if (!FManager->AskToSave(*FSession)) return true;
    if (!FMapper->Validate()) return false;
    FManager->SaveAs(*FSession);
  } catch (const std::exception&) {
    // a failure here must not keep the wizard open
  }
  return true;
}
