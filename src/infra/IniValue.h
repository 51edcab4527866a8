#pragma once
// Checked reads of option values from session and settings files. A key
// that is missing, or present with an empty value, gives the default; a
// value that is present but unusable raises EInvalidValue naming the file,
// the section, the key, the value and the allowed values, so a run never
// goes on with a setting the user did not choose.
#include <climits>
#include <initializer_list>
#include <string>
#include <string_view>

#include "infra/Exception.h"

class TIniFile;

class EInvalidValue : public EError {
 public:
  using EError::EError;
};

// "Invalid value in \"file\", section [section], key \"key\": \"value\".
// Allowed values: allowed." Control characters of the value are shown
// escaped and a long value is cut.
std::string InvalidValueText(std::string_view file, std::string_view section, std::string_view key,
                             std::string_view value, std::string_view allowed);

// An integer (as ReadInteger reads it) from min to max.
int ReadCheckedInteger(TIniFile& ini, std::string_view section, std::string_view key, int def, int min = INT_MIN,
                       int max = INT_MAX);
// An integer, 0 meaning false (as ReadBool reads it).
bool ReadCheckedBool(TIniFile& ini, std::string_view section, std::string_view key, bool def);
// One of the allowed texts; with anyCase the stored spelling is returned
// as the allowed list writes it.
std::string ReadCheckedChoice(TIniFile& ini, std::string_view section, std::string_view key, std::string_view def,
                              std::initializer_list<std::string_view> allowed, bool anyCase = false);
// Raises EInvalidValue for the value of the key.
[[noreturn]] void RaiseInvalidValue(TIniFile& ini, std::string_view section, std::string_view key,
                                    std::string_view allowed);
