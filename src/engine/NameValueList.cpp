/*
 * Keeps name=value pairs in insertion order in one vector. Every lookup is a linear scan through
 * IndexOfName with SameText, so Contains, Value and SetValue all match names the same way. Add
 * skips that scan, so it can store a second entry with the same name, and lookups only ever reach
 * the first one.
 */
#include "engine/NameValueList.h"

#include "infra/StrUtil.h"

int TNameValueList::IndexOfName(std::string_view name) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (SameText(FItems[i].first, name)) return static_cast<int>(i);
  return -1;
}

const std::string& TNameValueList::Value(std::string_view name) const {
  // A static, so the reference returned for an absent name stays valid after the call.
  static const std::string empty;
  int i = IndexOfName(name);
  return i < 0 ? empty : FItems[i].second;
}

void TNameValueList::SetValue(std::string_view name, std::string_view value) {
  int i = IndexOfName(name);
  // An empty value deletes an existing entry and does nothing when the name is absent.
  if (value.empty()) {
    if (i >= 0) Delete(i);
  } else if (i >= 0) {
    FItems[i].second = value;
  } else {
    FItems.emplace_back(std::string(name), std::string(value));
  }
}

void TNameValueList::Add(std::string name, std::string value) {
  FItems.emplace_back(std::move(name), std::move(value));
}

void TNameValueList::Delete(int index) { FItems.erase(FItems.begin() + index); }

std::vector<std::string> TNameValueList::Names() const {
  std::vector<std::string> names;
  names.reserve(FItems.size());
  for (auto& item : FItems) names.push_back(item.first);
  return names;
}

std::vector<std::string> TNameValueList::ToLines() const {
  std::vector<std::string> lines;
  lines.reserve(FItems.size());
  for (auto& item : FItems) lines.push_back(item.first + "=" + item.second);
  return lines;
}

void TNameValueList::FromLines(const std::vector<std::string>& lines) {
  FItems.clear();
  for (auto& line : lines) {
    // Only the first '=' splits, so "a=b=c" gives name "a" and value "b=c"; a line without '='
    // becomes a name with an empty value.
    auto eq = line.find('=');
    if (eq == std::string::npos)
      FItems.emplace_back(line, std::string());
    else
      FItems.emplace_back(line.substr(0, eq), line.substr(eq + 1));
  }
}
