#include "ui/wizard/WizardUiClassInit.h"

void RegisterSourcePageClasses(TWizardObjectFactory&) {}
