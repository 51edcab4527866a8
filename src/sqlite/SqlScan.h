#pragma once
// Reading SQL text without being fooled by quoted text: 'literals',
// "names", `names` and [names], with doubled quotes inside the first three.
#include <cstddef>
#include <string_view>

// True when a quoted part starts with c.
inline bool OpensSqlQuote(char c) { return c == '\'' || c == '"' || c == '`' || c == '['; }
// The index after the quoted part that starts at i (sql[i] opens it); the
// text's end when it is not closed.
std::size_t SkipSqlQuoted(std::string_view sql, std::size_t i);
