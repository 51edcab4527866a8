// Ferrolune entry point: the application object decides between the
// unattended job and the window application.
#include "app/Ferrolune.h"

#ifdef FERROLUNE_WITH_UI
#include "ui/WindowApp.h"
#endif

int main(int argc, char** argv) {
#ifdef FERROLUNE_WITH_UI
  TWindowApplication window;
  return TFerrolune::Main(argc, argv, &window);
#else
  return TFerrolune::Main(argc, argv);
#endif
}
