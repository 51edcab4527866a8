#pragma once
// How the arguments start the program: decided by their form, before
// anything else runs.
#include <string>
#include <vector>

enum class TStartMode {
  smWindow,    // no argument
  smOpenFile,  // one path of a session or JSON file, as a file manager passes it
  smCmdLine    // anything else: name=value options of one unattended job
};

// arguments: the command line without the program itself.
TStartMode StartModeOf(const std::vector<std::string>& arguments);

// What the window opens a file in, by the file's extension.
enum class TOpenFileKind { ofSession1To1, ofSessionNTo1, ofJson };
TOpenFileKind OpenFileKindOf(const std::string& path);
