/*
 * Sets the process-wide progress step cap to 1000 as an engine default.
 */
#include "app/DataApp.h"

#include "engine/GUIProgressMonitor.h"

void TDataApp::InitDefaults() { SetProgressStepCap(1000); }
