/*
 * Tests the block-wise line reader, encoding detection, line counting and text-file helpers
 * against small files written into a temporary folder. Each reader test goes through ReadAll,
 * which opens a file, sets its encoding and optionally a block size, seeks to the start and
 * collects lines until HasMoreLines is false. Block sizes are chosen so that lines, multi-byte
 * characters and CR LF pairs straddle block edges. The counter tests compare CountLines with the
 * number of line feeds plus one for an unterminated tail, and the cache test rewrites a file
 * between two lookups.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "json/BlockTextReader.h"
#include "json/CharsetUtil.h"
#include "json/FileLineCountCache.h"
#include "json/TextFileUtil.h"
#include "json/TxtFileLineCounter.h"

namespace {

// Calls go in this order: Open, SetEncoding, an optional SetBlockSize, then Seek(0) before the
// first read; a blockSize of 0 leaves the reader's own default. The final check ties LinesRead to
// the number of lines collected, so every test that uses this helper also checks that counter.
std::vector<std::string> ReadAll(const std::string& path, const std::string& encoding, std::size_t blockSize = 0) {
  TBlockTextReader reader;
  reader.Open(path);
  reader.SetEncoding(encoding);
  if (blockSize) reader.SetBlockSize(blockSize);
  reader.Seek(0);
  std::vector<std::string> lines;
  while (reader.HasMoreLines()) {
    reader.ReadLine();
    lines.emplace_back(reader.CurrentLine());
  }
  EXPECT_EQ(reader.LinesRead(), static_cast<std::int64_t>(lines.size()));
  return lines;
}

using TLines = std::vector<std::string>;

TEST(BlockTextReader, SplitsAtEveryLineBreakKind) {
  TTempFolder dir;
  // CR LF, a lone CR and a lone LF each end a line, and a last line without a break still counts:
  // three breaks give four lines.
  EXPECT_EQ(ReadAll(dir.Write("a.txt", "a\r\nb\rc\nd"), "Auto Detect"), (TLines{"a", "b", "c", "d"}));
  // An empty line between two breaks is kept, while a break at the very end opens no extra empty
  // line.
  EXPECT_EQ(ReadAll(dir.Write("b.txt", "a\n\nb\n"), "Auto Detect"), (TLines{"a", "", "b"}));
  // A file of one character and no break gives exactly one line.
  EXPECT_EQ(ReadAll(dir.Write("c.txt", "x"), "UTF-8"), (TLines{"x"}));
}

TEST(BlockTextReader, LinesAcrossBlockBoundariesStayWhole) {
  TTempFolder dir;
  std::string text;
  TLines expected;
  for (int i = 0; i < 200; ++i) {
    std::string line = "line " + std::to_string(i) + std::string(i % 37, 'x') + "\xC3\xA9";
    expected.push_back(line);
    // Lines with i divisible by 3 end in LF and the others in CR LF, so both break kinds appear
    // throughout.
    text += line + (i % 3 ? "\r\n" : "\n");
  }
  const std::string utf8 = dir.Write("u8.txt", text);
  // Block sizes 16 and 17 are shorter than most lines and put boundaries at shifting offsets,
  // while 1000 holds many lines per block; the block size is streamed into a failure message to
  // name the case.
  for (std::size_t block : {16u, 17u, 64u, 1000u}) EXPECT_EQ(ReadAll(utf8, "UTF-8", block), expected) << block;
  // A line longer than a block, and a CR LF split by the boundary.
  const std::string longLine(100, 'z');
  // With 16-byte blocks the 100-character line spans seven blocks and must still come back whole.
  EXPECT_EQ(ReadAll(dir.Write("long.txt", longLine + "\r\nend"), "UTF-8", 16), (TLines{longLine, "end"}));
  // Fifteen characters followed by CR LF put the CR at byte 16, the last byte of the first block,
  // and the LF at the start of the next block; the pair must give one break and no extra empty
  // line.
  EXPECT_EQ(ReadAll(dir.Write("crlf.txt", std::string(15, 'a') + "\r\nb"), "UTF-8", 16),
            (TLines{std::string(15, 'a'), "b"}));
}

TEST(BlockTextReader, DecodesUtf16AndKeepsOrDropsMarks) {
  TTempFolder dir;
  const std::string le = dir.Write("le.txt", Utf16("{\"a\":1}\r\n{\"b\":2}\r\n", false, true));
  // When the encoding is detected, the UTF-16 text comes out as UTF-8, and its mark is kept on the
  // first line as the three UTF-8 mark bytes.
  EXPECT_EQ(ReadAll(le, "Auto Detect"), (TLines{"\xEF\xBB\xBF{\"a\":1}", "{\"b\":2}"}));
  // Naming "Unicode" instead of detecting gives the same lines, here with 16-byte blocks so
  // decoding also crosses block edges.
  EXPECT_EQ(ReadAll(le, "Unicode", 16), (TLines{"\xEF\xBB\xBF{\"a\":1}", "{\"b\":2}"}));
  const std::string be = dir.Write("be.txt", Utf16("ab\ncd", true, true));
  // The big-endian file decodes the same way, with the mark in front of "ab". The literal is split
  // so that "ab" is not read as part of the preceding hex escape.
  EXPECT_EQ(ReadAll(be, "Auto Detect"), (TLines{"\xEF\xBB\xBF"
                                                "ab",
                                                "cd"}));
  const std::string u8bom = dir.Write("bom.txt", "\xEF\xBB\xBFhi\nthere");
  EXPECT_EQ(ReadAll(u8bom, "UTF-8"), (TLines{"\xEF\xBB\xBFhi", "there"}));
  // The same UTF-8 file keeps its mark on the first line when read as "UTF-8" and loses it when
  // read as "Ansi".
  EXPECT_EQ(ReadAll(u8bom, "Ansi"), (TLines{"hi", "there"}));
}

TEST(Charset, MarksGuessesAndNames) {
  TTempFolder dir;
  // Each case gives the file bytes, the mark ReadBom must return, the name BomToEncodingName gives
  // for that mark, and the name GetFileEncodingName settles on. Without a mark the name from the
  // mark alone is always "Ansi", while the file check picks a UTF-16 name from where the zero
  // bytes fall and otherwise UTF-8, even for three zero bytes.
  struct {
    std::string Bytes, Bom, Auto, File;
  } cases[] = {
      {"\xEF\xBB\xBF{}", "\xEF\xBB\xBF", "UTF-8", "UTF-8"},
      {"\xFF\xFE{\0", "\xFF\xFE", "Unicode", "Unicode"},
      {"\xFE\xFF\0{", "\xFE\xFF", "Unicode Big Endian", "Unicode Big Endian"},
      {std::string("{\0}\0", 4), "", "Ansi", "Unicode"},
      {std::string("\0{\0}", 4), "", "Ansi", "Unicode Big Endian"},
      {std::string("\0\0\0", 3), "", "Ansi", "UTF-8"},
      {"{\"a\":1}", "", "Ansi", "UTF-8"},
      {"x", "", "Ansi", "UTF-8"},
  };
  int i = 0;
  for (const auto& c : cases) {
    // Names f0, f1 and so on keep each case in its own file; i is incremented before the checks,
    // so a failure message shows the case number plus one.
    const std::string path = dir.Write(std::string("f").append(std::to_string(i++)), c.Bytes);
    EXPECT_EQ(ReadBom(path), c.Bom) << i;
    EXPECT_EQ(BomToEncodingName(ReadBom(path)), c.Auto) << i;
    EXPECT_EQ(GetFileEncodingName(path), c.File) << i;
  }
}

TEST(LineCounter, CountsLastUnterminatedLineOnce) {
  TTempFolder dir;
  // A trailing break ends the last line without starting another, an empty file has no lines, and
  // a zero byte after the last break adds no line ("a\n\0" counts 1); the UTF-16 cases count like
  // their text.
  const struct {
    std::string Bytes;
    std::int64_t Lines;
  } cases[] = {
      {"", 0},
      {"a", 1},
      {"a\n", 1},
      {"a\nb", 2},
      {"a\r\nb\r\n", 2},
      {"\n\n\n", 3},
      {std::string("a\n\0", 3), 1},
      {Utf16("a\nb\n", false, true), 2},
      {Utf16("a\nb", true, true), 2},
  };
  int i = 0;
  for (const auto& c : cases)
    EXPECT_EQ(CountLines(dir.Write(std::string("c").append(std::to_string(i++)), c.Bytes)), c.Lines) << i;
}

// The counter takes sixteen bytes at a time and sums its lanes every 255
// steps: feeds at every offset, runs of feeds longer than a lane can hold,
// and tails of every length must all count as a plain loop does.
TEST(LineCounter, CountsEveryFeedWhateverItsOffset) {
  TTempFolder dir;
  // Every byte is a feed: three full 255-step rounds of sixteen bytes plus a 7-byte tail, 12240 +
  // 7 = 12247 feeds, and since the text ends in a feed, 12247 lines.
  std::string dense(255 * 16 * 3 + 7, '\n');
  std::string mixed;
  // Lines of 0 to 36 x's, with every fifth line (k divisible by 5) ending in CR LF, put feeds at
  // shifting offsets inside each sixteen-byte step.
  for (int k = 0; k < 20000; ++k) mixed += std::string(static_cast<std::size_t>(k % 37), 'x') + (k % 5 ? "\n" : "\r\n");
  // These 21 bytes form one full sixteen-byte step plus a five-byte tail whose last byte is the
  // only feed; the substring form below is exactly sixteen bytes with the feed as the last byte of
  // a single step.
  std::string tails = "0123456789abcdef0123\n";
  int i = 0;
  for (const std::string& bytes : {dense, mixed, tails, tails.substr(0, 15) + "\n", mixed + "end"}) {
    const auto feeds = static_cast<std::int64_t>(std::count(bytes.begin(), bytes.end(), '\n'));
    // The reference rule is one line per feed, plus one when the last byte is not a feed; for
    // mixed + "end" that gives 20000 + 1.
    const std::int64_t lines = feeds + (bytes.back() == '\n' ? 0 : 1);
    EXPECT_EQ(CountLines(dir.Write("w" + std::to_string(i++), bytes)), lines) << i;
  }
}

TEST(LineCounter, CacheNoticesAChangedFile) {
  TTempFolder dir;
  const std::string path = dir.Write("n.txt", "a\nb\n");
  EXPECT_EQ(TFileLineCountCache::LineCount(path), 2);
  dir.Write("n.txt", "a\nb\nc\n");
  // The second write changes the file behind the same path, so the cache must not hand back the
  // earlier count of 2.
  EXPECT_EQ(TFileLineCountCache::LineCount(path), 3);
}

TEST(TextFiles, HeadTailAllAndSizeTexts) {
  TTempFolder dir;
  std::string text;
  // The file holds 150 lines of the form "lineN" followed by two spaces and LF.
  for (int i = 1; i <= 150; ++i) text += "line" + std::to_string(i) + "  \n";
  const std::string path = dir.Write("t.txt", text);
  // ReadFirstLine keeps the trailing spaces and drops the break.
  EXPECT_EQ(ReadFirstLine(path), "line1  ");
  // The head text strips trailing spaces and ends each line in CR LF, while the tail text keeps
  // the spaces; both take the given number of lines.
  EXPECT_EQ(ReadHeadText(path, 2), "line1\r\nline2\r\n");
  EXPECT_EQ(ReadTailText(path, 2), "line149  \r\nline150  \r\n");
  // Asking for more lines than the file has returns it unchanged: the LF stays and no break is
  // added after "b".
  EXPECT_EQ(ReadTailText(dir.Write("s.txt", "a\nb"), 5), "a\nb");
  // ReadAllText turns CR, CR LF and an unterminated end each into CR LF; UTF-16 input comes out
  // the same way.
  EXPECT_EQ(ReadAllText(dir.Write("r.txt", "a\rb\r\nc")), "a\r\nb\r\nc\r\n");
  EXPECT_EQ(ReadAllText(dir.Write("u.txt", Utf16("x\ny", false, true))), "x\r\ny\r\n");
  // The 150-line preview starts with the head, whose lines lose their trailing spaces, and joins a
  // part ending at line80 to a part starting at line131, with a "..." line set between blank
  // lines; the later part keeps its spaces.
  const std::string preview = GetPreviewText(path, 150);
  EXPECT_EQ(preview.substr(0, 14), "line1\r\nline2\r\n");
  EXPECT_NE(preview.find("line80\r\n\r\n\r\n...\r\n\r\n\r\nline131  \r\n"), std::string::npos);
  // Below 1024 bytes the size is shown in bytes; 1536 / 1024 = 1.5 shows as "1.500 KB" and 3 << 20
  // bytes as "3.000 MB", each with three decimals.
  EXPECT_EQ(GetFileSizeText(dir.Write("b", std::string(1000, 'a'))), "1000 Bytes");
  EXPECT_EQ(GetFileSizeText(dir.Write("k", std::string(1536, 'a'))), "1.500 KB");
  EXPECT_EQ(GetFileSizeText(dir.Write("m", std::string(3 << 20, 'a'))), "3.000 MB");
  // A freshly written file's time is above 40000, and a missing file gives 0.
  EXPECT_GT(GetFileModifyTime(path), 40000.0);
  EXPECT_EQ(GetFileModifyTime(dir.Path("missing")), 0.0);
}

}  // namespace
