/*
 * Builds the About text from the versions of the SQLite, Qt and QScintilla libraries found at run
 * time, reads the help addresses from the [Help] section of the per-user config.ini, and looks for
 * a README to open. Each command speaks to the user through TPrompts. An unset address or a
 * missing README ends in an informational message, not an error.
 */
#include "ui/main/HelpCommands.h"

#include <Qsci/qsciglobal.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QtGlobal>

#include "infra/AppFolders.h"
#include "infra/Exception.h"
#include "infra/IniFile.h"
#include "infra/StrUtil.h"
#include "periphery/ErrorReport.h"
#include "ui/common/Prompts.h"

std::string AboutText() {
  return "Ferrolune " + TErrorReport::AppVersion() +
         "\n"
         "Imports JSON into SQLite databases.\n\n"
         "SQLite " +
         std::string(sqlite3_libversion()) + "\nQt " + qVersion() + "\nQScintilla " + QSCINTILLA_VERSION_STR +
         "\n\n"
         "Licence: GNU General Public License, version 3 or later (QScintilla, which draws the "
         "editors, is licensed under the GPL). SQLite is in the public domain; Qt is used under the "
         "GNU LGPL, version 3.";
}

void ShowAboutBox(QWidget* parent, TPrompts& prompts) { prompts.ShowAbout(parent, "About Ferrolune", AboutText()); }

std::string HelpAddress(const char* key) {
  // An EError from locating or reading the ini gives "", so callers treat it like an unset key.
  // Trim makes a value of only blanks count as unset too.
  try {
    TIniFile ini(GetConfigIniPath());
    return std::string(Trim(ini.ReadString("Help", key, "")));
  } catch (const EError&) {
    return {};  // no per-user folder
  }
}

void OpenHelpAddress(QWidget* parent, TPrompts& prompts, const char* key, const char* what) {
  std::string address = HelpAddress(key);
  if (address.empty()) {
    prompts.Inform(parent, std::string("No ") + what + " is set: config.ini [Help] " + key + ".");
    return;
  }
  // A value with '@' but no ':' is taken as a bare mail address and gets the scheme. A value that
  // already carries a scheme, mail or web, has a ':' and is passed on unchanged.
  if (address.find('@') != std::string::npos && address.find(':') == std::string::npos) address = "mailto:" + address;
  prompts.OpenDocument(address);
}

void OpenHelpContent(QWidget* parent, TPrompts& prompts) {
  const QString dir = QCoreApplication::applicationDirPath();
  // Tried in this order, and the first file that exists wins: beside the executable, one and two
  // folders up as in a build tree, then the share/doc folder beside a bin folder.
  for (const QString& candidate : {dir + "/README.md", dir + "/../README.md", dir + "/../../README.md",
                                   dir + "/../share/doc/ferrolune/README.md"}) {
    if (QFileInfo::exists(candidate)) {
      prompts.OpenDocument(QFileInfo(candidate).absoluteFilePath().toStdString());
      return;
    }
  }
  prompts.Inform(parent, "The help file is not installed.");
}
