#pragma once
// An ordered name=value list whose names compare without regard to ASCII case
// (per-column formats, NULLIF texts, database types).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TNameValueList {
 public:
  using TItem = std::pair<std::string, std::string>;

  int IndexOfName(std::string_view name) const;
  bool Contains(std::string_view name) const { return IndexOfName(name) >= 0; }
  // Empty text when the name is absent.
  const std::string& Value(std::string_view name) const;
  // Setting an empty value removes the entry, as the classic Values[] did.
  void SetValue(std::string_view name, std::string_view value);
  void Add(std::string name, std::string value);
  void Delete(int index);
  void Clear() { FItems.clear(); }

  int Count() const { return static_cast<int>(FItems.size()); }
  bool Empty() const { return FItems.empty(); }
  const std::string& Name(int i) const { return FItems[i].first; }
  const std::string& ValueAt(int i) const { return FItems[i].second; }
  void SetValueAt(int i, std::string value) { FItems[i].second = std::move(value); }
  std::vector<std::string> Names() const;
  // "name=value" lines, as the lists are stored.
  std::vector<std::string> ToLines() const;
  void FromLines(const std::vector<std::string>& lines);

  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }
  bool operator==(const TNameValueList& other) const = default;

 private:
  std::vector<TItem> FItems;
};
