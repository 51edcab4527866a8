#pragma once
// Text files written by people (workspaces, SQL scripts): a byte-order mark
// selects the encoding, otherwise the system code page is assumed.
#include <string>
#include <vector>

// Whole file as UTF-8; throws EInOutError when it cannot be read.
std::string LoadTextFile(const std::string& path);
// The lines of LoadTextFile, split at LF with a trailing CR removed; a final
// line end does not start another line, but a blank last line stays a line.
std::vector<std::string> LoadTextLines(const std::string& path);
