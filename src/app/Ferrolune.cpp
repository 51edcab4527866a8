/*
 * Starts the process: it answers information requests directly, loads settings, then builds and
 * runs the single application object. Any exception becomes exit status 1, with its message on the
 * log and on standard error.
 */
#include "app/Ferrolune.h"

#include <cstdio>
#include <exception>
#include <string>

#include "app/StartMode.h"
#include "app/Usage.h"
#include "app/WindowMode.h"
#include "infra/Exception.h"
#include "infra/ExceptionStat.h"
#include "infra/Log.h"
#include "infra/Settings.h"

TFerrolune* TFerrolune::Instance() {
  if (TApp::HasInstance()) {
    if (auto* app = dynamic_cast<TFerrolune*>(TApp::Instance())) return app;
    throw EError("TApp not create.");
  }
  // When Construct throws, Destruct undoes what was made and the object is deleted before the
  // exception is passed on.
  auto* app = new TFerrolune();
  try {
    app->Construct();
  } catch (...) {
    app->Destruct();
    delete app;
    throw;
  }
  return app;
}

int TFerrolune::Main(int argc, char** argv, TWindowMode* window) {
  std::string information;
  // Answered on standard output before arguments, locale and settings are touched.
  if (IsInformationRequest(argc, argv, information)) {
    std::fputs(information.c_str(), stdout);
    return 0;
  }
  TApp::SetArguments(argc, argv);
  TApp::UseUserLocale();
  TSettings::Load();
  TFerrolune* app = nullptr;
  try {
    app = Instance();
    app->SetWindowMode(window);
  } catch (const std::exception& e) {
    // Start-up abandoned: report it where a user can see it.
    TLog::GetLogger()->Error(e.what());
    std::fprintf(stderr, "%s\n", e.what());
    // The error report is shown only when a window was handed in and the arguments do not ask for
    // the job.
    if (window && StartModeOf(TApp::Arguments()) != TStartMode::smCmdLine) window->ShowErrorReport(e.what(), "");
    return 1;
  }
  try {
    return app->Run();
  } catch (const std::exception& e) {
    TLog::GetLogger()->Error(e.what());
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
