#pragma once
// Text files written by people (workspaces): a byte-order mark selects the
// encoding, otherwise the system code page is assumed.
#include <string>
#include <vector>

// The lines of the file, without their line ends; a final line end does not
// start another line, but a blank last line stays a line.
// Throws EInOutError when the file cannot be read.
std::vector<std::string> LoadTextLines(const std::string& path);

// A whole SQL script as UTF-8 (decoded like the lines above), its bytes
// otherwise as they are: line breaks inside string literals stay.
std::string LoadScriptText(const std::string& path);
