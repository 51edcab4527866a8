/*
 * Builds the fields of an error report as ordered name-value pairs, with passwords masked in the
 * message and in the system information. Fill sets the application name, the OS description, the
 * version with the machine type, the combined info text and the masked message. SetField keeps
 * each field name unique.
 */
#include "periphery/ErrorReport.h"

#include <sys/utsname.h>

#include <algorithm>

#include "app/App.h"
#include "infra/StrUtil.h"

#ifndef FERROLUNE_VERSION
#define FERROLUNE_VERSION "0.0.0"
#endif

// Fields keep the order in which they were first set; an empty value removes the field instead of
// storing it.
void TErrorReport::SetField(const std::string& name, const std::string& value) {
  auto it = std::find_if(FFields.begin(), FFields.end(), [&](const auto& f) { return f.first == name; });
  if (value.empty()) {
    if (it != FFields.end()) FFields.erase(it);
  } else if (it != FFields.end()) {
    it->second = value;
  } else {
    FFields.emplace_back(name, value);
  }
}

std::string TErrorReport::Field(const std::string& name) const {
  for (const auto& [key, value] : FFields)
    if (key == name) return value;
  return "";
}

bool TErrorReport::HasField(const std::string& name) const {
  return std::any_of(FFields.begin(), FFields.end(), [&](const auto& f) { return f.first == name; });
}

void TErrorReport::Fill(const std::string& message, const std::string& systemInfo) {
  const std::string masked = MaskPasswords(message);
  SetField("app_name", "Ferrolune");
  SetField("os_version", OsVersion());
  SetField("app_version", AppVersion());
  // The info text joins the two parts with CRLF line breaks.
  SetField("info", "Exception: " + masked + "\r\n\r\n" + "System Info: " + MaskPasswords(systemInfo));
  SetField("msg", masked);
}

std::string TErrorReport::ShortMessage(const std::string& message) {
  // rfind starting at position 0 tests only for a prefix.
  if (message.rfind("Assertion failure", 0) == 0) return "Assertion failure";
  if (message.rfind("Access violation", 0) == 0) return "Memory Error";
  if (message.find("UniDAC") != std::string::npos) return "Database Error";
  return message;
}

std::string TErrorReport::MaskPasswords(const std::string& text) {
  static constexpr std::string_view kKey = "password=";
  std::string out;
  std::size_t pos = 0;
  // The search runs on a lower-case copy, so "Password=" and "PASSWORD=" both match, while the
  // output text is copied from the original.
  const std::string lower = LowerCase(text);
  while (true) {
    const std::size_t at = lower.find(kKey, pos);
    if (at == std::string::npos) break;
    std::size_t valueStart = at + kKey.size();
    out.append(text, pos, valueStart - pos);
    std::size_t valueEnd;
    // A quoted value runs to its closing quote, or failing that to the line's end. The closing
    // quote is copied on the next pass, so Password="abc" becomes Password="******".
    if (valueStart < text.size() && text[valueStart] == '"') {
      out += '"';
      ++valueStart;
      valueEnd = text.find('"', valueStart);
      if (valueEnd == std::string::npos) valueEnd = text.find_first_of("\r\n", valueStart);
      if (valueEnd == std::string::npos) valueEnd = text.size();
    } else {
      valueEnd = text.find_first_of(" \t\r\n", valueStart);
      if (valueEnd == std::string::npos) valueEnd = text.size();
    }
    // An empty unquoted value stays empty, but an empty quoted value still gets stars: password=""
    // becomes password="******".
    if (valueEnd > valueStart || (valueStart > 0 && text[valueStart - 1] == '"')) out += "******";
    pos = valueEnd;
  }
  out.append(text, pos, std::string::npos);
  return out;
}

std::string TErrorReport::AppVersion() {
  utsname u{};
  // The machine type comes from uname, or is "unknown" when uname fails.
  const std::string machine = ::uname(&u) == 0 ? u.machine : "unknown";
  return std::string(FERROLUNE_VERSION) + " (" + machine + ")";
}

std::string TErrorReport::OsVersion() { return TApp::OsDescription(); }
