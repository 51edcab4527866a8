/*
 * Reads option values through TIniFile and turns a present but unusable value into an
 * EInvalidValue whose text names the absolute file path, the section, the key, the shown value and
 * the allowed values. Each checked read first asks PresentValue, so a missing or blank key gives
 * the default without parsing, and only then checks the text as an integer or against a list of
 * allowed texts.
 */
#include "infra/IniValue.h"

#include <cstdio>
#include <filesystem>

#include "infra/IniFile.h"
#include "infra/StrUtil.h"

namespace {

constexpr std::size_t kShownValueLength = 80;

// Cuts after 80 bytes and appends "...": an 80-byte value shows whole, an 81-byte one shows 80
// bytes plus the dots. Bytes below 0x20 and 0x7F become \xNN, each still counting as one.
std::string Shown(std::string_view value) {
  std::string out;
  std::size_t shown = 0;
  for (char c : value) {
    if (shown++ == kShownValueLength) {
      out += "...";
      break;
    }
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", u);
      out += buf;
    } else {
      out += c;
    }
  }
  return out;
}

// The trimmed text of the key; false when it is missing or empty.
bool PresentValue(TIniFile& ini, std::string_view section, std::string_view key, std::string& value) {
  // ValueExists comes first so that a missing key is told apart from one whose stored text is
  // empty.
  if (!ini.ValueExists(section, key)) return false;
  value = ini.ReadString(section, key, "");
  return !Trim(value).empty();
}

std::string Joined(std::initializer_list<std::string_view> allowed) {
  std::string text;
  for (std::string_view a : allowed) {
    if (!text.empty()) text += ", ";
    text += "\"" + std::string(a) + "\"";
  }
  return text;
}

}  // namespace

std::string InvalidValueText(std::string_view file, std::string_view section, std::string_view key,
                             std::string_view value, std::string_view allowed) {
  return "Invalid value in \"" + std::string(file) + "\", section [" + std::string(section) + "], key \"" +
         std::string(key) + "\": \"" + Shown(value) + "\". Allowed values: " + std::string(allowed) + ".";
}

void RaiseInvalidValue(TIniFile& ini, std::string_view section, std::string_view key, std::string_view allowed) {
  // The full path: the user may have named the file relative to another folder.
  std::error_code ec;
  // The error_code overload does not throw; when it fails, the name is used as given.
  std::string file = std::filesystem::absolute(ini.FileName(), ec).string();
  if (ec) file = ini.FileName();
  // The value is read again here, so the message shows what ReadString returns, cut to
  // MaxValueLength.
  throw EInvalidValue(InvalidValueText(file, section, key, ini.ReadString(section, key, ""), allowed));
}

int ReadCheckedInteger(TIniFile& ini, std::string_view section, std::string_view key, int def, int min, int max) {
  std::string text;
  if (!PresentValue(ini, section, key, text)) return def;
  // ReadInteger gives back the default only for text that is no integer.
  const int low = ini.ReadInteger(section, key, INT_MIN);
  const int high = ini.ReadInteger(section, key, INT_MAX);
  const bool isInteger = !(low == INT_MIN && high == INT_MAX);
  const int value = isInteger ? low : def;
  if (!isInteger || value < min || value > max) {
    std::string allowed;
    if (max == INT_MAX)
      allowed = "an integer of at least " + std::to_string(min);
    else
      allowed = "an integer from " + std::to_string(min) + " to " + std::to_string(max);
    RaiseInvalidValue(ini, section, key, allowed);
  }
  return value;
}

bool ReadCheckedBool(TIniFile& ini, std::string_view section, std::string_view key, bool def) {
  std::string text;
  if (!PresentValue(ini, section, key, text)) return def;
  const int low = ini.ReadInteger(section, key, INT_MIN);
  const int high = ini.ReadInteger(section, key, INT_MAX);
  // Any integer passes, not only 0 and 1: "2" reads as true.
  if (low == INT_MIN && high == INT_MAX) RaiseInvalidValue(ini, section, key, "\"0\" (no), \"1\" (yes)");
  return low != 0;
}

std::string ReadCheckedChoice(TIniFile& ini, std::string_view section, std::string_view key, std::string_view def,
                              std::initializer_list<std::string_view> allowed, bool anyCase) {
  std::string text;
  if (!PresentValue(ini, section, key, text)) return std::string(def);
  // An exact match wins before a case-blind one; the returned text is the list's spelling, so
  // "YES" against {"yes"} with anyCase gives "yes".
  for (std::string_view a : allowed)
    if (text == a || (anyCase && SameText(text, a))) return std::string(a);
  RaiseInvalidValue(ini, section, key, Joined(allowed));
}
