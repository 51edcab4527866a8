#pragma once
#include "app/Ferrobase.h"

class TWindowMode;

// The single application object of the program.
class TFerrolune : public TFerrobase {
 public:
  // Creates the object on first call (and builds its factories), then returns it.
  static TFerrolune* Instance();
  // Process entry: builds the object, runs it (window, when handed in, runs
  // the window application), returns the exit status.
  static int Main(int argc, char** argv, TWindowMode* window = nullptr);
};
