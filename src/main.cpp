// Ferrolune entry point: the application object decides between the
// unattended job and the window application.
#include "app/Ferrolune.h"

#ifdef FERROLUNE_WITH_UI
#include "ui/WindowApp.h"
#endif

int main(int argc, char** argv) {
#ifdef FERROLUNE_WITH_UI
  TApp::SetWindowModeRunner(&RunWindowApplication);
#endif
  return TFerrolune::Main(argc, argv);
}
