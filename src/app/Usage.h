#pragma once
// What "--help" and "--version" print: answered before any logon.
#include <string>

// True when the arguments ask only for help or the version; the text is then
// what to print on standard output.
bool IsInformationRequest(int argc, char** argv, std::string& text);
