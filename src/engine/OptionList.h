#pragma once
// How option lists are stored in a session file: elements joined by "|";
// reading trims the whole value, then cuts at every "|" keeping empty
// pieces, so an empty value yields one empty element. Elements the plain
// form cannot keep are encoded (below).
#include <string>
#include <string_view>
#include <vector>

std::string JoinOptionList(const std::vector<std::string>& items);
std::vector<std::string> SplitOptionList(std::string_view value);

// Names that the plain form cannot keep (a separator, a line break or other
// control character inside, blanks or quotes where the INI value ends) are
// written percent-encoded ("%7C" for "|"); the model then writes the key
// named by EncodedKey as "1", so files written before read as they always
// did and plain lists stay byte for byte as they were.
std::string EncodedKey(std::string_view key);
// True when items joined by the separator would not read back as they are.
bool ListNeedsEncoding(const std::vector<std::string>& items, std::string_view separators);
// "%", the separators "|" and "*", quotes, blanks and control characters as %XX.
std::string EncodeListItem(std::string_view item);
std::string DecodeListItem(std::string_view item);
