/*
 * Tells whether a session differs from its file by reloading that file into a clone and comparing
 * the two. It also checks a name typed into the save dialog and turns it into a writable path.
 */
#include "engine/SessionSaver.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/TaskSession.h"
#include "infra/AppFolders.h"
#include "infra/FileUtil.h"
#include "infra/StrUtil.h"

namespace fs = std::filesystem;

bool TSessionSaver::IsModified() {
  if (FSession->FilePath.empty()) return true;
  try {
    // A clone that fails to load or compare counts as modified, so the user is still offered a
    // save.
    auto fresh = FSession->Clone();
    fresh->LoadFromFile(FSession->FilePath);
    return !fresh->Equals(*FSession);
  } catch (const std::exception&) {
    return true;
  }
}

bool TSessionSaver::ResolveFileName(const std::string& name, const std::string& defaultExt, std::string& path,
                                    std::string& error) {
  std::string trimmed(Trim(name));
  if (trimmed.empty()) {
    error = "Please choose/enter Sessoin file.";
    return false;
  }
  path = trimmed;
  // A bare name gets underscores for blanks and goes under the documents folder, e.g. "my run"
  // with defaultExt "jif" becomes <documents>/Ferrolune/my_run.jif.
  if (path.find('/') == std::string::npos) {
    for (char& c : path)
      if (c == ' ') c = '_';
    std::string folder = JoinPath(GetDocumentsFolder(), "Ferrolune");
    std::error_code ec;
    fs::create_directories(folder, ec);
    path = JoinPath(folder, path);
  }
  if (ExtractFileExt(path).empty()) path += "." + defaultExt;
  // A missing file is created and removed at once to prove the path is writable; an existing file
  // is left untouched.
  if (!FileExists(path)) {
    std::FILE* probe = std::fopen(path.c_str(), "wb");
    if (!probe) {
      error = "Can not create Session file \"" + path + "\": " + std::strerror(errno) + ", please select another file.";
      return false;
    }
    std::fclose(probe);
    std::remove(path.c_str());
  }
  return true;
}
