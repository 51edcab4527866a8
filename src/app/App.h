#pragma once
// Root of the application object chain: application name, logging set-up,
// the unhandled-exception hook, the choice between the one-shot
// command-line job and the window application, system information.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "infra/Object.h"

class TFileLogAppender;
class TWindowMode;

class TApp : public TObject {
 public:
  TApp();
  ~TApp() override;

  // The application object; throws "TApp not create." when there is none.
  static TApp* Instance();
  static bool HasInstance();
  // Tears the object down in order and frees it.
  static void FreeInstance();

  // The process's command line, without the program itself.
  static void SetArguments(int argc, char** argv);
  static const std::vector<std::string>& Arguments();
  static int ArgC();
  static char** ArgV();
  // Dates and texts follow the user's locale (LC_TIME, LC_CTYPE) in both
  // modes; numbers in files and SQL keep the C form.
  static void UseUserLocale();

  // File name without its folder and without the first ".exe".
  static std::string ApplicationNameFromPath(std::string_view exePath);
  // The distribution and kernel, as the system information and error reports name them.
  static std::string OsDescription();
  // An exception that reached the event loop: logged at error level,
  // shown in window mode, then the error memory log is cleared.
  static void HandleException(const std::string& message);

  virtual bool IsCmdLineMode();
  virtual void InitDefaults() {}
  // Returns the process exit status.
  virtual int Run();
  // 0 success, 2 partly done, 1 failed.
  virtual int ProcessCmdLine();
  virtual int RunGUI() = 0;
  virtual std::string GetSystemInfo();

  // The window application, handed in by main when the window layer is
  // linked in; none runs the job only.
  void SetWindowMode(TWindowMode* window) { FWindowMode = window; }
  TWindowMode* WindowMode() const { return FWindowMode; }

  const std::string& ApplicationName() const { return FApplicationName; }
  bool GUIMode() const { return FGUIMode; }

 protected:
  // Second construction phase, once the most derived object exists (the
  // chain's creation steps are virtual).
  virtual void Construct() {}
  // First destruction phase, while the object is still whole.
  virtual void Destruct() {}
  friend class TFerrolune;

  bool FGUIMode = false;
  TWindowMode* FWindowMode = nullptr;
  std::unique_ptr<TFileLogAppender> FFileLogAppender;
  std::string FApplicationName;
  bool FAbandoned = false;  // a second object: never published, does nothing
};
