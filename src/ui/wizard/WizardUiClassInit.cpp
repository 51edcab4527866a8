#include "ui/wizard/WizardUiClassInit.h"

#include "ui/wizard/WizardObjectFactory.h"

void RegisterWizardUiClasses(TWizardObjectFactory& factory) {
  RegisterSourcePageClasses(factory);
  RegisterTargetPageClasses(factory);
  RegisterConvertPageClasses(factory);
  // The Target page, the Summary and Convert pages register here as well.
}
