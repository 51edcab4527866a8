/*
 * Resolves per-user folders from XDG environment variables, falling back to folders under the home
 * folder. Only GetAppDataFolder, and the paths built on it, create anything on disk;
 * GetUserConfigFolder and GetDocumentsFolder only compute a path. Each call reads the environment
 * again.
 */
#include "infra/AppFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "infra/Exception.h"
#include "infra/FileUtil.h"

namespace {

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  // Used when neither HOME nor the password entry gives a home folder.
  return "/tmp";
}

std::string EnsureFolder(const std::string& folder) {
  std::error_code ec;
  if (std::filesystem::is_directory(folder, ec)) return folder;
  std::filesystem::create_directories(folder, ec);
  // Both a failed creation and a name already taken by something that is not a folder end in the
  // same error.
  if (ec || !std::filesystem::is_directory(folder, ec)) throw EError("Cannot create \"" + folder + "\"");
  return folder;
}

}  // namespace

std::string GetUserConfigFolder() {
  // Trailing slashes are stripped, so "/x/cfg/" gives "/x/cfg".
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return ExcludeTrailingPathDelimiter(xdg);
  return JoinPath(HomeFolder(), ".config");
}

std::string GetAppDataFolder() { return EnsureFolder(JoinPath(GetUserConfigFolder(), "Ferrolune")); }

std::string GetExceptionLogPath() { return JoinPath(GetAppDataFolder(), "exception.log"); }

std::string GetDocumentsFolder() {
  if (const char* docs = std::getenv("XDG_DOCUMENTS_DIR"); docs && *docs) return ExcludeTrailingPathDelimiter(docs);
  return JoinPath(HomeFolder(), "Documents");
}

std::string GetConfigIniPath() { return JoinPath(GetAppDataFolder(), "config.ini"); }
