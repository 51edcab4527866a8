/*
 * Decides how the program starts from its arguments. No arguments opens the window, and a single
 * argument naming a session or JSON file opens that file. Anything else is a command line.
 * OpenFileKindOf then tells from its ending which kind of file an opened path is.
 */
#include "app/StartMode.h"

#include <string_view>

#include "infra/StrUtil.h"

namespace {

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// A name=value option names no folder: "./a=b.json" is a path, "a=b.json" an option.
bool IsOptionForm(std::string_view argument) {
  // Only the text before the first "=" is checked for a slash.
  const std::size_t eq = argument.find('=');
  return eq != std::string_view::npos && argument.substr(0, eq).find('/') == std::string_view::npos;
}

bool IsOpenableFile(std::string_view path) {
  const std::string lower = LowerCase(path);
  std::string_view name = lower;
  // Only the file name counts, so "data.json/notes.txt" is not openable.
  if (name.find_last_of('/') != std::string_view::npos) name.remove_prefix(name.find_last_of('/') + 1);
  // The name must hold more than the extension: ".jif" alone is not a session.
  for (std::string_view ext : {".jif", ".jin"})
    if (name.size() > ext.size() && EndsWith(name, ext)) return true;
  // JSON is read compressed too; sessions are not.
  for (std::string_view packed : {".gz", ".zst"})
    if (EndsWith(name, packed)) {
      name.remove_suffix(packed.size());
      break;
    }
  for (std::string_view ext : {".json", ".jsonl"})
    if (name.size() > ext.size() && EndsWith(name, ext)) return true;
  return false;
}

}  // namespace

TStartMode StartModeOf(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return TStartMode::smWindow;
  if (arguments.size() == 1) {
    const std::string& argument = arguments.front();
    // An argument starting with "-" or in name=value form goes to the command line even if it ends
    // in .json.
    if (!argument.empty() && argument[0] != '-' && !IsOptionForm(argument) && IsOpenableFile(argument))
      return TStartMode::smOpenFile;
  }
  return TStartMode::smCmdLine;
}

TOpenFileKind OpenFileKindOf(const std::string& path) {
  const std::string lower = LowerCase(path);
  // The comparison ignores case; anything that is not a .jif or .jin session, compressed JSON
  // included, opens as JSON.
  if (EndsWith(lower, ".jif")) return TOpenFileKind::ofSession1To1;
  if (EndsWith(lower, ".jin")) return TOpenFileKind::ofSessionNTo1;
  return TOpenFileKind::ofJson;
}
