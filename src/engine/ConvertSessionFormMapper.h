#pragma once
// The ordered page controllers whose options belong to a session.
#include <vector>

#include "engine/SessionOptionsController.h"

class TConvertSessionFormMapper {
 public:
  void AddController(TSessionOptionsController* controller) { FControllers.push_back(controller); }
  void LoadOptions() {
    for (auto* c : FControllers) c->LoadSessionOptions();
  }
  void SaveOptions() {
    for (auto* c : FControllers) c->SaveSessionOptions();
  }
  // False at the first controller that refuses.
  bool Validate() {
    for (auto* c : FControllers)
      if (!c->Validate()) return false;
    return true;
  }

 private:
  std::vector<TSessionOptionsController*> FControllers;
};
