/*
 * Scans the log with one regex for every account line; each match overwrites the previous counts,
 * so the last account is returned, and Found stays false when none matches.
 */
#include "ImportInvariant.h"

#include <regex>

// Out of line: std::regex costs seconds to compile in every file that uses it.
TRunCounts ParseRunCounts(const std::string& log) {
  TRunCounts c;
  static const std::regex line(
      R"(\] ((\d+)(?: of (\d+))? records read, (\d+) rows written(?: to \S+)?(?: \([^)]*\))?, )"
      R"((\d+) rejected(?: \([^)]*\))?, (\d+) not loaded(?: \(\d+ matched no row\))?(, (\d+) not read|, the rest not )"
      R"(read)?[^\r\n]*))");
  for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    c.Found = true;
    c.Line = m[1];
    c.Read = std::stol(m[2]);
    c.Source = m[3].matched ? std::stol(m[3]) : -1;
    c.Written = std::stol(m[4]);
    c.Rejected = std::stol(m[5]);
    c.NotLoaded = std::stol(m[6]);
    // Zero without a not-read clause, -1 for "the rest not read".
    c.NotRead = !m[7].matched ? 0 : m[8].matched ? std::stol(m[8]) : -1;
  }
  return c;
}
