#pragma once
// The import's promise, checked after every end-to-end run: each record of
// the source is written, in the bad file, or named in the log as not
// loaded, and the exit status is 0 only when every record was written.
#include <gtest/gtest.h>

#include <regex>
#include <string>

struct TRunCounts {
  long Read = 0, Written = 0, Rejected = 0, NotLoaded = 0;
};

// Sums the "Records read: ..." lines of a conversion log (one per item).
inline TRunCounts ParseRunCounts(const std::string& log) {
  TRunCounts c;
  static const std::regex line(R"(Records read: (\d+), written: (\d+), rejected: (\d+), not loaded: (\d+)\.)");
  for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it) {
    c.Read += std::stol((*it)[1]);
    c.Written += std::stol((*it)[2]);
    c.Rejected += std::stol((*it)[3]);
    c.NotLoaded += std::stol((*it)[4]);
  }
  // A Replace over several files undone at the end takes back what the
  // earlier files wrote.
  static const std::regex undone(R"(Rolled back with the load: (\d+) records)");
  for (auto it = std::sregex_iterator(log.begin(), log.end(), undone); it != std::sregex_iterator(); ++it) {
    c.Written -= std::stol((*it)[1]);
    c.NotLoaded += std::stol((*it)[1]);
  }
  return c;
}

// Complete records of a bad file: its CRLF-ended lines after the header.
inline long BadFileRecords(const std::string& text) {
  long lines = 0;
  for (std::size_t p = 0; (p = text.find("\r\n", p)) != std::string::npos; p += 2) ++lines;
  return lines > 0 ? lines - 1 : 0;
}

// records: the source's records; written: rows the run left in the table.
inline void ExpectNothingLost(const std::string& log, int exitCode, long records, long written,
                              const std::string& badFile) {
  const TRunCounts c = ParseRunCounts(log);
  EXPECT_EQ(c.Read, records) << log;
  EXPECT_EQ(c.Written, written) << log;
  EXPECT_EQ(c.Rejected, BadFileRecords(badFile)) << log;
  EXPECT_EQ(c.Read, c.Written + c.Rejected + c.NotLoaded) << log;
  EXPECT_EQ(exitCode == 0, records == written) << "exit " << exitCode << "\n" << log;
}
