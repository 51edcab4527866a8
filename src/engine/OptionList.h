#pragma once
// How option lists are stored in a session file: elements joined by "|" with
// no escaping; reading trims the whole value, then cuts at every "|" keeping
// empty pieces, so an empty value yields one empty element.
#include <string>
#include <string_view>
#include <vector>

std::string JoinOptionList(const std::vector<std::string>& items);
std::vector<std::string> SplitOptionList(std::string_view value);
