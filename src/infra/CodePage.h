#pragma once
#include <string>
#include <string_view>

// The system ("ANSI") code page: the locale's codeset, UTF-8 when the
// locale is C/POSIX/ASCII, or config.ini [Platform] AnsiCodePage when set.
std::string SystemCodePageName();
bool SystemCodePageIsUtf8();
// Forgets the cached choice (after HOME or the locale changed).
void ResetSystemCodePage();

std::string AnsiToUtf8(std::string_view text);
// Characters the code page lacks become "?".
std::string Utf8ToAnsi(std::string_view text);
// iconv conversion; invalid or unmappable input becomes "?".
// Throws EError when the encoding names are unknown.
std::string ConvertEncoding(std::string_view text, const char* from, const char* to);
