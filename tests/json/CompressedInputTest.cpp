// gzip and zstd sources read as the text they hold, block by block.
#include <gtest/gtest.h>

#include <vector>

#include "CompressTestSupport.h"
#include "TestFiles.h"
#include "infra/Exception.h"
#include "json/BlockTextReader.h"
#include "json/CompressedInput.h"
#include "json/JsonReader.h"
#include "json/TxtFileLineCounter.h"

namespace {

// Lines with CR LF and LF ends and characters of two to four bytes.
std::string Sample() {
  // The text starts with the UTF-8 mark and holds 400 JSON lines, each carrying a two-, three- and
  // four-byte character plus i % 37 padding characters, with every third line ending in LF. The
  // text is well over 5000 bytes, so both halves of the two-member file hold data.
  std::string text = "\xEF\xBB\xBF";
  for (int i = 0; i < 400; ++i)
    text += "{\"n\": " + std::to_string(i) + ", \"s\": \"\xC3\xA9\xE2\x9C\x93\xF0\x9F\x98\x80 " +
            std::string(i % 37, 'x') + "\"}" + (i % 3 ? "\r\n" : "\n");
  return text;
}

// Sets the block size before Open, leaves the encoding at its default, and reads every line from
// the start.
std::vector<std::string> Lines(const std::string& file, std::size_t block) {
  TBlockTextReader reader;
  reader.SetBlockSize(block);
  reader.Open(file);
  reader.Seek(0);
  std::vector<std::string> lines;
  while (reader.HasMoreLines()) {
    reader.ReadLine();
    lines.emplace_back(reader.CurrentLine());
  }
  return lines;
}

}  // namespace

TEST(CompressedInput, LinesAndCountsEqualThePlainFile) {
  TTempFolder dir;
  const std::string text = Sample();
  const std::string plain = dir.Write("plain.jsonl", text);
  // The third file is two gzip members written back to back, split at byte 5000, which must read
  // as one continuous text.
  const std::string packed[] = {dir.Write("a.gz", Gzip(text)), dir.Write("b.zst", Zstd(text)),
                                dir.Write("two-members.gz", Gzip(text.substr(0, 5000)) + Gzip(text.substr(5000)))};
  // Each compressed file is compared with the plain file read at the same block size: 16 cuts
  // through characters and CR LF pairs, while 4 MiB holds the whole text at once.
  for (std::size_t block : {std::size_t(16), std::size_t(1000), std::size_t(4u << 20)}) {
    const std::vector<std::string> expected = Lines(plain, block);
    for (const std::string& file : packed) {
      SCOPED_TRACE(file + " block " + std::to_string(block));
      EXPECT_EQ(Lines(file, block), expected);
    }
  }
  // Line counting on the compressed files must also match the plain count.
  for (const std::string& file : packed) EXPECT_EQ(CountLines(file), CountLines(plain));
}

TEST(CompressedInput, RecognisedByContentNotName) {
  TTempFolder dir;
  // A .gz name over plain text gives None, a gzip stream under a .json name gives Gzip, and a
  // missing file gives None rather than an error.
  EXPECT_EQ(DetectCompression(dir.Write("looks.gz", "{\"a\": 1}\n")), TCompression::None);
  EXPECT_EQ(DetectCompression(dir.Write("data.json", Gzip("[1]"))), TCompression::Gzip);
  EXPECT_EQ(DetectCompression(dir.Write("data.bin", Zstd("[1]"))), TCompression::Zstd);
  EXPECT_EQ(DetectCompression(dir.Path("missing")), TCompression::None);
}

TEST(CompressedInput, DamagedDataNamesTheFile) {
  TTempFolder dir;
  const std::string gz = Gzip(Sample());
  const std::string zst = Zstd(Sample());
  // Flipping the middle byte with 0x55 damages the gzip stream while keeping its length.
  std::string bad = gz;
  bad[bad.size() / 2] ^= 0x55;
  for (const std::string& file : {dir.Write("cut.gz", gz.substr(0, gz.size() / 2)), dir.Write("bad.gz", bad),
                                  dir.Write("cut.zst", zst.substr(0, zst.size() / 2))}) {
    SCOPED_TRACE(file);
    // Reading to the end must throw EInOutError with the file path in its message; reaching the
    // end without an error fails the test.
    try {
      TRawInput in(file);
      std::string buf(1 << 16, '\0');
      while (in.Read(buf.data(), buf.size()) > 0) {
      }
      FAIL() << "no error";
    } catch (const EInOutError& e) {
      EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
    }
  }
}

TEST(CompressedInput, WholeDocumentAndRecordsReadAsPlain) {
  TTempFolder dir;
  // This is one JSON document rather than lines: DataItem "{}|data" selects the array under
  // "data", and column "b" is listed even though only the second element has it.
  const std::string doc = "{\"data\": [{\"a\": 1}, {\"a\": 2, \"b\": \"late\"}]}";
  for (const std::string& file : {dir.Write("doc.json.gz", Gzip(doc)), dir.Write("doc.json.zst", Zstd(doc))}) {
    SCOPED_TRACE(file);
    TJsonReader reader;
    reader.SetFileName(file);
    reader.DataItem = "{}|data";
    reader.Open();
    ASSERT_EQ(reader.RowCount(), 2);
    EXPECT_EQ(reader.Columns(), (std::vector<std::string>{"a", "b"}));
    // After one Next the reader stands on the second element, where field 1 ("b") holds "late".
    reader.Next();
    EXPECT_EQ(reader.GetFieldValue(1), "late");
  }
}

TEST(JsonReaderColumns, WantedAndGrowingColumnsReachLateMembers) {
  TTempFolder dir;
  std::string text;
  // Only record 70 of 80 has addr, so its column appears late; WantedColumns names it up front,
  // while GrowColumns adds it when it is first met.
  for (int i = 1; i <= 80; ++i)
    text += "{\"id\": " + std::to_string(i) + (i == 70 ? ", \"addr\": {\"city\": \"Oslo\"}" : "") + "}\n";
  const std::string file = dir.Write("late.jsonl", text);
  for (bool grow : {false, true}) {
    SCOPED_TRACE(grow);
    TJsonReader reader;
    reader.SetFileName(file);
    reader.SubLevel = 2;
    if (grow)
      reader.GrowColumns = true;
    else
      reader.WantedColumns = {"addr/city", "id"};
    reader.Open();
    std::string city;
    while (reader.HasNext()) {
      for (int i = 0; i < reader.ColumnCount(); ++i)
        if (reader.GetColumnName(i) == "addr/city" && !reader.GetFieldValue(i).empty())
          city = std::string(reader.GetFieldValue(i));
      reader.Next();
    }
    EXPECT_EQ(city, "Oslo");
    // Either way the columns end up in file order, id then addr/city, not in the order
    // WantedColumns lists them.
    EXPECT_EQ(reader.Columns(), (std::vector<std::string>{"id", "addr/city"}));
  }
}

TEST(JsonReaderColumns, GrowingColumnsInsideRecordOnElements) {
  TTempFolder dir;
  std::string text;
  // Record 55 is the only one whose items array holds a second element, the one with qty. RecordOn
  // "items" makes each element a row, so that row must carry id 55 and qty 7.
  for (int i = 1; i <= 60; ++i)
    text += "{\"id\": " + std::to_string(i) + ", \"items\": [{\"sku\": \"a\"}" +
            (i == 55 ? ", {\"sku\": \"b\", \"qty\": 7}" : "") + "]}\n";
  const std::string file = dir.Write("items.jsonl", text);
  TJsonReader reader;
  reader.SetFileName(file);
  reader.SubLevel = 2;
  reader.RecordOn = "items";
  reader.GrowColumns = true;
  reader.Open();
  std::vector<std::string> seen;
  while (reader.HasNext()) {
    for (int i = 0; i < reader.ColumnCount(); ++i)
      if (reader.GetColumnName(i) == "items/qty" && !reader.GetFieldValue(i).empty())
        seen.push_back(std::string(reader.GetFieldValue(0)) + ":" + std::string(reader.GetFieldValue(i)));
    reader.Next();
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"55:7"}));
  // Column items/qty is added when it is first met, after id and items/sku.
  EXPECT_EQ(reader.Columns(), (std::vector<std::string>{"id", "items/sku", "items/qty"}));
}
