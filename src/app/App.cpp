/*
 * Keeps the one application object in a file-level pointer, beside the process's arguments, and
 * gives TApp its static access, logging set-up and choice of mode. The first constructor publishes
 * itself and installs a terminate hook that logs the pending exception before aborting; any later
 * object is only marked abandoned. Run calls InitDefaults, then ProcessCmdLine when SetArguments
 * recorded any argument, else RunGUI with an error-level file log attached for the length of the
 * window run.
 */
#include "app/App.h"

#include <langinfo.h>
#include <locale.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>

#include "app/WindowMode.h"
#include "infra/AppFolders.h"
#include "infra/Exception.h"
#include "infra/ExceptionStat.h"
#include "infra/FileLogAppender.h"
#include "infra/FileUtil.h"
#include "infra/Log.h"

namespace {

// Set only by the first constructor and cleared only by that object's destructor; Instance,
// HandleException and FreeInstance all read it.
TApp* gApp = nullptr;
std::vector<std::string> gArguments;
int gArgc = 0;
char** gArgv = nullptr;

// readlink neither adds a terminating null nor reports truncation, so the length comes from n;
// when the link cannot be read, argv[0] and then a fixed name are used.
std::string ExecutablePath() {
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0) return std::string(buf, static_cast<std::size_t>(n));
  return gArgv && gArgv[0] ? gArgv[0] : "Ferrolune";
}

// Rethrows the pending exception only to learn its type, logs its text at error level, and aborts
// in every case, also when terminate ran with no exception.
[[noreturn]] void OnTerminate() {
  if (std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& e) {
      TLog::GetLogger()->Error(e.what());
    } catch (...) {
      TLog::GetLogger()->Error("Unknown exception");
    }
  }
  std::abort();
}

// Builds a locale from the environment for the one category, copies the item into a string before
// freelocale, since the returned text may belong to that locale; a failed newlocale or an empty
// item gives the fallback.
std::string LocaleItem(int mask, nl_item item, const char* fallback) {
  locale_t loc = newlocale(mask, "", static_cast<locale_t>(0));
  if (!loc) return fallback;
  std::string value = nl_langinfo_l(item, loc);
  freelocale(loc);
  return value.empty() ? fallback : value;
}

}  // namespace

std::string TApp::OsDescription() {
  std::string pretty;
  std::ifstream in("/etc/os-release");
  // Every line is read, so the last PRETTY_NAME line wins; substr(12) skips the twelve-character
  // prefix, and one pair of surrounding quotes is stripped, e.g. "Example OS" in quotes becomes
  // Example OS.
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("PRETTY_NAME=", 0) == 0) {
      pretty = line.substr(12);
      if (pretty.size() >= 2 && pretty.front() == '"' && pretty.back() == '"')
        pretty = pretty.substr(1, pretty.size() - 2);
    }
  }
  utsname u{};
  std::string kernel;
  if (::uname(&u) == 0) kernel = std::string(u.sysname) + " " + u.release + " " + u.version;
  // Either part may be missing; with both present the result reads like Example OS (Linux release
  // version), with neither it is empty.
  if (pretty.empty()) return kernel;
  return kernel.empty() ? pretty : pretty + " (" + kernel + ")";
}

TApp::TApp() {
  if (gApp) {  // a second application object is never made
    FAbandoned = true;
    return;
  }
  FApplicationName = ApplicationNameFromPath(ExecutablePath());
  std::set_terminate(&OnTerminate);
  gApp = this;
}

TApp::~TApp() {
  if (gApp == this) gApp = nullptr;
}

TApp* TApp::Instance() {
  if (!gApp) throw EError("TApp not create.");
  return gApp;
}

bool TApp::HasInstance() { return gApp != nullptr; }

void TApp::FreeInstance() {
  if (!gApp) return;
  TApp* app = gApp;
  // Destruct runs while the object is still whole; the delete then runs the destructor, which
  // clears gApp.
  app->Destruct();
  delete app;
}

void TApp::SetArguments(int argc, char** argv) {
  // argv itself is kept, not copied, so ArgV stays valid only while the caller's array lives;
  // argv[0] is left out of Arguments.
  gArgc = argc;
  gArgv = argv;
  gArguments.clear();
  for (int i = 1; i < argc; ++i) gArguments.emplace_back(argv[i]);
}

const std::vector<std::string>& TApp::Arguments() { return gArguments; }
int TApp::ArgC() { return gArgc; }

void TApp::UseUserLocale() {
  // A locale that is not installed leaves the category as it was (C).
  ::setlocale(LC_CTYPE, "");
  ::setlocale(LC_TIME, "");
}

char** TApp::ArgV() { return gArgv; }

std::string TApp::ApplicationNameFromPath(std::string_view exePath) {
  std::string name = ExtractFileName(exePath);
  // Only the first ".exe" anywhere in the name is removed: "tool.exe" gives "tool", and "a.exe.b"
  // gives "a.b".
  if (const auto pos = name.find(".exe"); pos != std::string::npos) name.erase(pos, 4);
  return name;
}

void TApp::HandleException(const std::string& message) {
  TLog::GetLogger()->Error(message);
  // GUIMode is true only after Run has taken the window path, so command-line errors are never
  // shown, just cleared.
  if (gApp && gApp->GUIMode())
    TExceptionStat::ShowErrors(gApp->ApplicationName(), gApp->FWindowMode);
  else
    TExceptionStat::ClearErrors();
}

bool TApp::IsCmdLineMode() { return !gArguments.empty(); }

int TApp::Run() {
  TLog::GetLogger()->Debug("Start " + FApplicationName);
  InitDefaults();
  if (IsCmdLineMode()) {
    try {
      // Any std::exception from the job is logged at debug level only and ends the run with status
      // 1.
      return ProcessCmdLine();
    } catch (const std::exception& e) {
      TLog::GetLogger()->Debug(e.what());
      return 1;
    }
  }
  FGUIMode = true;
  TLogger* global = TLog::GetLogger();
  FFileLogAppender = std::make_unique<TFileLogAppender>(GetExceptionLogPath(), llError);
  global->AddAppender(FFileLogAppender.get());
  TExceptionStat::InitErrorLog();
  int status = 1;
  try {
    status = RunGUI();
  } catch (...) {
    // The same teardown as the normal path runs before rethrowing, so the global logger is never
    // left holding a freed appender.
    global->RemoveAppender(FFileLogAppender.get());
    FFileLogAppender.reset();
    TExceptionStat::DoneErrorLog();
    throw;
  }
  // Detached before freeing: the global logger outlives these appenders.
  global->RemoveAppender(FFileLogAppender.get());
  FFileLogAppender.reset();
  TExceptionStat::DoneErrorLog();
  return status;
}

// The base class has no job, so it reports failure.
int TApp::ProcessCmdLine() { return 1; }

std::string TApp::GetSystemInfo() {
  // Lines are joined with CR LF; "English" and "." stand in when the user's locale cannot supply
  // the item.
  return OsDescription() + "\r\n" +
         "System Language: " + LocaleItem(LC_IDENTIFICATION_MASK, _NL_IDENTIFICATION_LANGUAGE, "English") + "\r\n" +
         "System Decimal Separator: " + LocaleItem(LC_NUMERIC_MASK, RADIXCHAR, ".");
}
