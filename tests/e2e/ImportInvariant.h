#pragma once
// The import's promise, checked after every end-to-end run: each record of
// the source is written, in the bad file, named in the log as not loaded or
// not read, and the exit status is 0 only when every record was written.
#include <gtest/gtest.h>

#include <string>

struct TRunCounts {
  bool Found = false;
  long Read = 0, Source = -1, Written = 0, Rejected = 0, NotLoaded = 0;
  // -1: the log says "the rest not read" without a number.
  long NotRead = 0;
  // The account line as written, from its counts to its end.
  std::string Line;
};

// The run's account, the last line of a run in its conversion log ("12 of
// 20 records read, 10 rows written, 2 rejected, 0 not loaded, 8 not read.
// Stopped by ..."); the last run's when the log holds several.
TRunCounts ParseRunCounts(const std::string& log);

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
  ASSERT_TRUE(c.Found) << log;
  if (c.NotRead >= 0)
    EXPECT_EQ(c.Read + c.NotRead, records) << log;
  else
    EXPECT_LE(c.Read, records) << log;
  EXPECT_EQ(c.Written, written) << log;
  EXPECT_EQ(c.Rejected, BadFileRecords(badFile)) << log;
  EXPECT_EQ(c.Read, c.Written + c.Rejected + c.NotLoaded) << log;
  EXPECT_EQ(exitCode == 0, records == written) << "exit " << exitCode << "\n" << log;
}
