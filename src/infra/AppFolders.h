#pragma once
#include <string>

// Per-user application folder ($XDG_CONFIG_HOME or ~/.config, + "/Ferrolune"),
// created on first use; throws EError "Cannot create \"<folder>\"".
// Returned without a trailing "/".
std::string GetAppDataFolder();
// "exception.log" in the per-user application folder (window mode's error log).
std::string GetExceptionLogPath();
// The roaming application-data folder itself ($XDG_CONFIG_HOME or ~/.config).
std::string GetUserConfigFolder();
// $XDG_DOCUMENTS_DIR, else ~/Documents (not created).
std::string GetDocumentsFolder();
// "config.ini" in the per-user application folder.
std::string GetConfigIniPath();
