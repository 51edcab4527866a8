#pragma once
// Loads and saves the wizard's session through its page controllers and the
// session manager.
#include <string>

#include "engine/ConvertSessionFormMapper.h"

class TConvertSession;
class TSessionManager;

class TConvertSessionSaveLoadAgent {
 public:
  TConvertSessionSaveLoadAgent(TConvertSession* session, TConvertSessionFormMapper* mapper, TSessionManager* manager)
      : FSession(session), FMapper(mapper), FManager(manager) {}

  void Load(const std::string& path);
  bool Save();
  // True when the wizard may close.
  bool SaveOnClose();

 private:
  TConvertSession* FSession;
  TConvertSessionFormMapper* FMapper;
  TSessionManager* FManager;
};
