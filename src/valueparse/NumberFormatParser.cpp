/*
 * Sorts number text into notations and rewrites it as a plain number, either for the database or
 * for the user's locale. Classify picks one TNumberFormat from separators, words and prefixes.
 * Convert then strips or swaps separators, signs, prefixes and quotes for that format and target.
 * Both depend on the decimal separator fixed at construction, and the appending Convert writes
 * only past the text already in out.
 */
#include "valueparse/NumberFormatParser.h"

#include <langinfo.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "infra/Exception.h"
#include "valueparse/ValueText.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits with an optional sign, point and exponent: "12", "-1.5", "1E5".
bool IsDecimalNumber(std::string_view s) {
  // Needs at least one mantissa digit on either side of the point, so "." and "-" fail; an
  // exponent needs digits too, so "1E" fails.
  std::size_t i = 0, digits = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == s.size();
}

// Only uppercase A to F count, and at least one is needed: "12" and "ff" are not hex, "1F" is.
bool IsHexText(std::string_view s) {
  bool letter = false;
  for (char c : s) {
    if (c >= 'A' && c <= 'F')
      letter = true;
    else if (!IsDigit(c))
      return false;
  }
  return letter;
}

bool IsBooleanWord(std::string_view trimmed) {
  static const std::string_view kWords[] = {"true", "false", "y", "n", "yes", "no", "是", "否"};
  for (auto w : kWords)
    if (valuetext::SameText(trimmed, w)) return true;
  return false;
}

bool IsTrueWord(std::string_view trimmed) {
  return valuetext::SameText(trimmed, "true") || valuetext::SameText(trimmed, "y") ||
         valuetext::SameText(trimmed, "yes") || trimmed == "是";
}

// 64-bit hexadecimal as the platform reads it: two's complement past 2^63.
std::int64_t ReadHex(std::string_view value) {
  std::string_view s = valuetext::Trim(value);
  if (s.empty() || s.size() > 16) throw EError("'" + std::string(value) + "' is not a valid integer value");
  std::uint64_t n = 0;
  for (char c : s) {
    int d;
    if (IsDigit(c))
      d = c - '0';
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else
      throw EError("'" + std::string(value) + "' is not a valid integer value");
    n = n << 4 | static_cast<std::uint64_t>(d);
  }
  // The bits are kept as they are, so "FFFFFFFFFFFFFFFF" reads as -1.
  return static_cast<std::int64_t>(n);
}

// General floating-point text with 15 significant digits: plain below 1E15,
// otherwise mantissa and exponent ("1.23456789012346E18").
void AppendGeneral(double v, std::string& out) {
  char buf[64];
  if (std::fabs(v) < 1e15) {
    int n = std::snprintf(buf, sizeof buf, "%.0f", v);
    out.append(buf, static_cast<std::size_t>(n));
    return;
  }
  std::snprintf(buf, sizeof buf, "%.14e", v);
  std::string_view s = buf;
  std::size_t e = s.find('e');
  std::string_view mantissa = s.substr(0, e);
  while (mantissa.back() == '0') mantissa.remove_suffix(1);
  if (mantissa.back() == '.') mantissa.remove_suffix(1);
  out.append(mantissa);
  out += 'E';
  out += std::to_string(std::atoi(buf + e + 1));
}

void RemoveAll(std::string& s, std::size_t from, char c) {
  // Works only from the given offset, so text already in out before the call is left alone.
  std::size_t w = from;
  for (std::size_t r = from; r < s.size(); ++r)
    if (s[r] != c) s[w++] = s[r];
  s.resize(w);
}

void ReplaceAll(std::string& s, std::size_t from, char c, char with) {
  for (std::size_t i = from; i < s.size(); ++i)
    if (s[i] == c) s[i] = with;
}

}  // namespace

std::string_view NumberFormatName(TNumberFormat format) {
  static const std::string_view kNames[] = {"nfUndefined", "nfNethedland", "nfBoolean",    "nfHex",
                                            "nfDollar",    "nfNumberInt",  "nfNumberLong", "nfNormal"};
  auto i = static_cast<unsigned>(format);
  return i < std::size(kNames) ? kNames[i] : std::string_view();
}

TNumberFormatParser::TNumberFormatParser() {
  const char* s = nl_langinfo(RADIXCHAR);
  // Falls back to '.' when the locale gives no separator.
  FDecimalSeparator = s && *s ? *s : '.';
}

TNumberFormatParser::TNumberFormatParser(char decimalSeparator) : FDecimalSeparator(decimalSeparator) {}

TNumberFormat TNumberFormatParser::Classify(std::string_view value) const {
  // A trailing minus, as in "12-", is nfNethedland.
  if (!value.empty() && value.back() == '-') return nfNethedland;
  if (std::size_t comma = value.find(','); comma != std::string_view::npos) {
    std::string_view before = value.substr(0, comma), after = value.substr(comma + 1);
    // Three code points after the first comma read as a thousands group unless the part before is
    // "0" or the locale uses a comma: "1,234" falls through in a '.' locale, "0,123" does not.
    if (valuetext::CodePoints(after) == 3) {
      if (before == "0" || FDecimalSeparator == ',') return nfNethedland;
    } else if (after.find(',') == std::string_view::npos) {
      return nfNethedland;
    }
  }
  const std::string_view trimmed = valuetext::Trim(value);
  if (IsBooleanWord(trimmed)) return nfBoolean;
  // A decimal number such as "1E5" keeps its value.
  if (IsHexText(value) && !IsDecimalNumber(value)) return nfHex;
  if (trimmed.starts_with("$") || trimmed.starts_with("US$")) return nfDollar;
  if (trimmed.starts_with("NumberInt")) return nfNumberInt;
  if (trimmed.starts_with("NumberLong")) return nfNumberLong;
  return nfNormal;
}

std::string TNumberFormatParser::Convert(std::string_view value, TNumberFormat format, std::string_view target) const {
  std::string out;
  Convert(value, format, target, out);
  return out;
}

std::string_view TNumberFormatParser::Convert(std::string_view value, TNumberFormat format, std::string_view target,
                                              std::string& out) const {
  const std::size_t start = out.size();
  const bool db = target == "DB";
  const bool commaLocale = FDecimalSeparator == ',';
  switch (format) {
    case nfNethedland:
      // Dots are dropped as group marks and the comma becomes the point, so "1.234,5-" turns into
      // "-1234.5".
      if (db || !commaLocale) {
        if (!value.empty() && value.back() == '-') {
          out += '-';
          out.append(value.substr(0, value.find('-')));
        } else {
          out.append(value);
        }
        RemoveAll(out, start, '.');
        ReplaceAll(out, start, ',', '.');
      } else {
        out.append(value);
      }
      break;
    case nfBoolean:
      out += IsTrueWord(valuetext::Trim(value)) ? '1' : '0';
      break;
    case nfHex:
      // The hex value is written as a decimal number, so "1F" gives 31.
      AppendGeneral(static_cast<double>(ReadHex(value)), out);
      break;
    case nfDollar: {
      std::size_t p = value.find('$');
      out.append(p == std::string_view::npos ? value : value.substr(p + 1));
      break;
    }
    case nfNumberInt:
    case nfNumberLong: {
      std::string_view marker = format == nfNumberInt ? "NumberInt(" : "NumberLong(";
      std::size_t p = value.find(marker);
      std::string_view inner = p == std::string_view::npos ? value : value.substr(p + marker.size());
      if (p != std::string_view::npos && !inner.empty() && inner.back() == ')') inner.remove_suffix(1);
      out.append(inner);
      break;
    }
    default:
      out.append(value);
      // Dots become commas for display in a comma locale; otherwise commas are group marks and go,
      // so "1,234.5" turns into "1234.5".
      if (!db && commaLocale)
        ReplaceAll(out, start, '.', ',');
      else
        RemoveAll(out, start, ',');
      break;
  }
  // For display in a locale whose separator is neither comma, point nor space, the point is
  // swapped for that separator.
  if (!db && !commaLocale && FDecimalSeparator != ' ' && FDecimalSeparator != '.')
    ReplaceAll(out, start, '.', FDecimalSeparator);
  auto unquote = [&](char q) {
    if (out.size() - start >= 2 && out[start] == q && out.back() == q) {
      out.pop_back();
      out.erase(start, 1);
    }
  };
  // Single quotes come off before double ones, one pair each, so '"5"' yields 5.
  unquote('\'');
  unquote('"');
  std::string_view t = valuetext::Trim(std::string_view(out).substr(start));
  // This is the offset of the trimmed text within the appended part; the end is cut first, then
  // the lead, leaving only the trimmed text after start.
  const std::size_t lead = static_cast<std::size_t>(t.data() - (out.data() + start));
  out.resize(start + lead + t.size());
  out.erase(start, lead);
  return std::string_view(out).substr(start);
}
