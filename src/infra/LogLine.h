#pragma once
#include <string>
#include <string_view>

// Appends "[yyyy-mm-dd hh:mm:ss:zzz] " + text + CRLF to path under one
// process-wide lock (open, write, close per line). Empty path: nothing.
// Throws EInOutError when the file cannot be written.
void WriteLogLine(const std::string& path, std::string_view text);

// Local time now as "yyyy-mm-dd hh:mm:ss:zzz".
std::string LogTimeStamp();
