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
  std::string_view rest = Trim(value);
  for (;;) {
    size_t bar = rest.find('|');
    if (bar == std::string_view::npos) break;
    items.emplace_back(rest.substr(0, bar));
    rest.remove_prefix(bar + 1);
  }
  items.emplace_back(rest);
  return items;
}
