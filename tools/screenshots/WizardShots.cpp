// The wizard's source pages over the example files.
#include "Shots.h"
#include "ui/wizard/WizardScreenshots.h"

std::vector<TShot> WizardShots(TShotContext&) {
  std::vector<TShot> shots;
  for (auto& [name, create] : WizardScreenshotWindows(FERROLUNE_EXAMPLES)) shots.push_back({name, std::move(create)});
  return shots;
}
