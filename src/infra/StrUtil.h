#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// ASCII case folding, as used for names, keys and keywords.
bool SameText(std::string_view a, std::string_view b);
std::string LowerCase(std::string_view s);
std::string UpperCase(std::string_view s);
bool ContainsText(std::string_view text, std::string_view sub);  // case-insensitive
std::string_view Trim(std::string_view s);  // blanks and control characters
std::vector<std::string> SplitString(std::string_view s, char sep);

// UTF-8 counted in code points.
std::size_t Utf8Length(std::string_view s);
std::string_view Utf8Left(std::string_view s, std::size_t count);
std::string_view Utf8Right(std::string_view s, std::size_t count);
