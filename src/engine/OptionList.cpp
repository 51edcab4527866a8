/*
 * Stores option lists as one '|'-joined string and percent-encodes items that the joined form or
 * an INI value would not keep. Join and Split are inverses only for items without a bar. Callers
 * use ListNeedsEncoding to decide whether to apply EncodeListItem to each item before joining and
 * DecodeListItem after splitting.
 */
#include "engine/OptionList.h"

#include "infra/StrUtil.h"

std::string JoinOptionList(const std::vector<std::string>& items) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) out += '|';
    out += items[i];
  }
  return out;
}

std::vector<std::string> SplitOptionList(std::string_view value) {
  std::vector<std::string> items;
  // Only the whole value is trimmed, not each piece, so " a | b " gives "a " and " b".
  std::string_view rest = Trim(value);
  for (;;) {
    size_t bar = rest.find('|');
    if (bar == std::string_view::npos) break;
    items.emplace_back(rest.substr(0, bar));
    rest.remove_prefix(bar + 1);
  }
  // The piece after the last bar is always added, so "" gives one empty item and "a|" gives "a"
  // and "".
  items.emplace_back(rest);
  return items;
}

std::string EncodedKey(std::string_view key) { return std::string(key) + "Encoded"; }

bool ListNeedsEncoding(const std::vector<std::string>& items, std::string_view separators) {
  for (const std::string& item : items)
    for (char c : item)
      if (static_cast<unsigned char>(c) < 0x20 || separators.find(c) != std::string_view::npos) return true;
  // An INI value is trimmed and loses one pair of surrounding quotes; any
  // item may end up at an end of one.
  auto edge = [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == '"'; };
  for (const std::string& item : items)
    if (!item.empty() && (edge(item.front()) || edge(item.back()))) return true;
  return false;
}

std::string EncodeListItem(std::string_view item) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(item.size());
  for (char ch : item) {
    const auto c = static_cast<unsigned char>(ch);
    // Each escaped byte becomes '%' and two upper-case hex digits, so '|' becomes "%7C" and a
    // blank becomes "%20".
    if (c < 0x20 || c == ' ' || c == '%' || c == '|' || c == '*' || c == '"' || c == 0x7F) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

std::string DecodeListItem(std::string_view item) {
  auto hex = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string out;
  out.reserve(item.size());
  for (std::size_t i = 0; i < item.size(); ++i) {
    // A '%' without two hex digits after it is copied as it is; lower-case digits decode as well.
    if (item[i] == '%' && i + 2 < item.size() && hex(item[i + 1]) >= 0 && hex(item[i + 2]) >= 0) {
      out += static_cast<char>(hex(item[i + 1]) * 16 + hex(item[i + 2]));
      i += 2;
    } else {
      out += item[i];
    }
  }
  return out;
}
