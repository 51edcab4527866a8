/*
 * Tests the flat-file writer through whole runs, from BeforeWork through NewRecord, SetValue and
 * Write to AfterWork. The cases cover date and time markers in file names, the backup made when a
 * file is reopened, the exact bytes for each encoding, and the quoting, header and separator
 * rules. Every test writes into EngineTest's folder and compares the result byte for byte using
 * Read.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "EngineTestSupport.h"
#include "engine/TableStruct.h"
#include "engine/TxtWriter.h"

namespace fs = std::filesystem;

namespace {

class FlatWriterTest : public EngineTest {};

// Every marker is filled from the single tm passed in. tm_year counts years from 1900 and tm_mon
// counts months from 0, and single-digit fields are padded to two digits, so hour 7 becomes "07".
// The unknown marker "#x#" stays as literal text.
TEST_F(FlatWriterTest, MarkersExpandFromOneClockReading) {
  std::tm t{};
  t.tm_year = 124;
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 7;
  t.tm_min = 8;
  t.tm_sec = 9;
  EXPECT_EQ(TFileWriter::ExpandFileName("/out/dump_#yyyy##mm##dd#.sql", t), "/out/dump_20240305.sql");
  EXPECT_EQ(TFileWriter::ExpandFileName("#HH#-#Mi#-#ss#_#yyyy#_#x#", t), "07-08-09_2024_#x#");
  TTxtWriter writer;
  // With a tm given, the name is expanded as soon as it is set, so the description already shows
  // the final path.
  writer.SetFileName(Path("dump_#yyyy##mm##dd#.sql"), t);
  EXPECT_EQ(writer.GetDescription(), "To File: " + Path("dump_20240305.sql"));
}

TEST_F(FlatWriterTest, OpenCreatesFoldersAndKeepsTheOldFile) {
  TTxtWriter writer;
  writer.SetFieldNames({"a"});
  writer.SetFileName(Path("x/y/out.txt"));
  writer.SetEncoding("UTF-8");
  // Each pass is a complete run. The second open renames the first output to ".bak" and does not
  // append to it, and the missing folders x/y are created. The values are quoted and each line
  // ends with CRLF.
  for (const char* value : {"first", "second"}) {
    writer.BeforeWork();
    writer.NewRecord();
    writer.SetValue(0, value);
    writer.Write();
    writer.AfterWork();
  }
  EXPECT_EQ(Read(Path("x/y/out.txt")), "\"second\"\r\n");
  EXPECT_EQ(Read(Path("x/y/out.txt.bak")), "\"first\"\r\n");
}

TEST_F(FlatWriterTest, Encodings) {
  struct Case {
    std::string encoding, bytes;
  } cases[] = {
      {"UTF-8", "\"\xC3\xA9\"\r\n"},
      {"UTF-8 + BOM", "\xEF\xBB\xBF\"\xC3\xA9\"\r\n"},
      {"Unicode", std::string("\xFF\xFE\"\0\xE9\0\"\0\r\0\n\0", 12)},
      {"UTF-16", std::string("\"\0\xE9\0\"\0\r\0\n\0", 10)},
      {"ANSI", "\"\xC3\xA9\"\r\n"},  // the test locale's code page is UTF-8
  };
  for (auto& c : cases) {
    TTxtWriter writer;
    writer.SetFieldNames({"a"});
    writer.SetEncoding(c.encoding);
    writer.SetFileName(Path("enc.txt"));
    writer.BeforeWork();
    writer.NewRecord();
    writer.SetValue(0, "\xC3\xA9");
    writer.Write();
    writer.AfterWork();
    EXPECT_EQ(Read(Path("enc.txt")), c.bytes) << c.encoding;
  }
}

// The column types from the table struct decide quoting once QuoteAll is off: the integer and
// float columns are written bare and the string column is quoted. The header comes out with the
// first record. Inner quotes are doubled and the CRLF inside a value becomes a space. Settings
// changed in the middle of a run apply only to the rows after the change, and the trailing
// separator adds ";" at the end of each line.
TEST_F(FlatWriterTest, QuotingHeaderAndNumericColumns) {
  TTableStruct ts;
  ts.SetColumnNames({"id", "text", "price"});
  ts.FieldTypes = {{"id", ftInteger}, {"text", ftString}, {"price", ftFloat}};
  TTxtWriter writer;
  writer.InitBySourceTableStruct(ts);
  writer.SetHeader(true);
  writer.SetFileName(Path("q.txt"));
  writer.SetEncoding("UTF-8");
  writer.BeforeWork();
  writer.NewRecord();
  writer.SetValue(0, "1");
  writer.SetValue(1, "say \"hi\"\r\nnow");
  writer.SetValue(2, "2.5");
  writer.Write();
  writer.SetQuoteAll(false);
  writer.SetSeparator(";");
  writer.SetTrailingSeparator(true);
  writer.NewRecord();
  writer.SetValue(0, "2");
  writer.SetValue(1, "x");
  writer.SetValue(2, "3.5");
  writer.Write();
  writer.AfterWork();
  EXPECT_EQ(Read(Path("q.txt")),
            "\"id\",\"text\",\"price\"\r\n"
            "\"1\",\"say \"\"hi\"\" now\",\"2.5\"\r\n"
            "2;\"x\";3.5;\r\n");
}

}  // namespace
