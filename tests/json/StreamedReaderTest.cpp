// Whole documents read record by record from the stream must give what the
// in-memory reader gives, and over-long records are rejected one by one in
// every layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CompressTestSupport.h"
#include "TestFiles.h"
#include "infra/Settings.h"
#include "json/BlockTextReader.h"
#include "json/JsonNodeCache.h"
#include "json/JsonReader.h"
#include "json/StreamedJsonObjectReader.h"

namespace {

struct TSettingsCase {
  std::string DataItem;
  int SubLevel = 1;
  std::string RecordOn{};
  std::string Mode = kUseFirstItem;
};

// What a reader gives: its columns, its rows (a broken one as its error),
// its row count; or the error of Open.
struct TOutcome {
  std::string Error;
  std::vector<std::string> Columns;
  std::vector<std::vector<std::string>> Rows;
  std::int64_t RowCount = 0;
  bool Streamed = false;
};

void ClearCaches() {
  TJsonNodeCache::Clear();
  TStreamedJsonObjectReader::ClearCache();
}

// Sets the reader up from s, opens it and walks every record, one row per record. Any exception,
// from Open or from a later row, ends reading and leaves its message in Error beside the rows read
// so far.
TOutcome Read(const std::string& file, const TSettingsCase& s, bool stream, std::vector<std::string> wanted = {}) {
  // Both caches are cleared so the memory read and the streamed read of one file each parse it
  // anew rather than reuse each other's result.
  ClearCaches();
  TOutcome o;
  TJsonReader r;
  r.StreamDocuments = stream;
  r.DataItem = s.DataItem;
  r.SubLevel = s.SubLevel;
  r.RecordOn = s.RecordOn;
  r.ArrayDataMode = s.Mode;
  r.WantedColumns = std::move(wanted);
  try {
    r.SetFileName(file);
    r.Open();
    o.Streamed = r.Streamed();
    for (int i = 0; i < r.ColumnCount(); ++i) o.Columns.push_back(r.GetColumnName(i));
    o.RowCount = r.RowCount();
    // Records are counted from 1; an empty result is never positioned.
    if (r.RowCount() > 0) r.GotoIndex(1);
    while (r.HasNext()) {
      std::vector<std::string> row;
      // A broken record becomes one cell carrying its error, so the two readers can be compared
      // row for row.
      if (r.RecordBroken()) {
        row.push_back("broken: " + r.BrokenRecordError());
      } else {
        for (int i = 0; i < r.ColumnCount(); ++i) row.emplace_back(r.GetValue(i));
      }
      o.Rows.push_back(std::move(row));
      r.Next();
    }
  } catch (const std::exception& e) {
    o.Error = e.what();
  }
  return o;
}

struct TDocCase {
  const char* Name;
  std::string Text;
  std::vector<TSettingsCase> Settings;
  // Streams is checked only against Settings[0]; the other settings only have to agree between the
  // two readers.
  bool Streams;  // with the first settings
};

// Sixty records, of which only the one at index 55 has "late"; the columns are id and late only if
// the reader looked at that record.
std::string LateMember() {
  std::string t = "[";
  for (int i = 0; i < 60; ++i) {
    if (i) t += ",\n";
    t += "{\"id\":" + std::to_string(i) + (i == 55 ? ",\"late\":\"x\"" : "") + "}";
  }
  return t + "]";
}

// Deep(3) is "[[[]]]".
std::string Deep(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Accepted and refused documents in the manner of JSONTestSuite, put where
// records are: the parser's leniency, encodings, paths, and damage.
std::vector<TDocCase> Documents() {
  // An aggregate with only DataItem keeps the defaults: SubLevel 1, no RecordOn and kUseFirstItem.
  const TSettingsCase root{""};
  const TSettingsCase rootArray{"[]"};
  const TSettingsCase data{"{}|data"};
  const TSettingsCase deepRoot{"", 2};
  // Names start with y, i or n as in JSONTestSuite, but the test only asks that both readers give
  // the same rows or error. The last field says whether the streaming path is taken: every i and n
  // case reads in memory, and of the y cases only y_superseded_path does. n_too_deep and
  // y_deep_enough nest 1001 and 990 arrays inside a record; only the shallower one streams.
  return {
      {"y_plain_records", R"([{"a":1},{"a":2,"b":"x"},{"c":{"d":[1,2]}}])", {root, rootArray, deepRoot}, true},
      {"y_flat_arrays", R"([{"id":1,"tags":["x","y"],"o":{"p":{"q":1}}}])", {{"", 3, "", kFlatArrayItems}, deepRoot},
       true},
      {"y_duplicate_members", R"([{"a":1,"b":2,"a":3},{"A":4,"a":5}])", {root}, true},
      {"y_duplicate_container", R"({"data":[{"a":1}],"x":0,"data":[{"b":2},{"b":3}]})", {data}, true},
      {"y_superseded_path", R"({"a":{"data":[{"x":1}]},"a":{"y":1}})", {{"{}|a|data"}}, false},
      {"y_nested_path", "{\"meta\":{\"n\":2},\n \"data\":{\"rows\":[{\"a\":1},\n{\"a\":2}]}}", {{"{}|data|rows"}},
       true},
      {"y_indexed_path", R"({"pages":[{"rows":[{"a":1}]},{"rows":[{"a":2},{"a":3}]}]})", {{"{}|pages^1|rows"}}, true},
      {"y_comments", "/* c */ [ // line\r {\"a\":1} , {\"a\":2}, /*y*/ {\"a\" : 3 // z\r} /* x */ ]", {root}, true},
      {"y_trailing_comma", R"([{"a":1},{"a":2},])", {root}, true},
      {"y_escapes", R"([{"s":"a\"b\\c\/\u00e9\ud83d\ude00\u4E2D","\u0041":1}])", {root}, true},
      {"y_utf8", "[{\"s\":\"\xC3\xA9\xE4\xB8\xAD\",\"\xC3\xA9\":2}]", {root}, true},
      {"y_bom", "\xEF\xBB\xBF[{\"a\":1}]", {root}, true},
      {"y_latin1", "[{\"s\":\"caf\xE9\"},{\"s\":\"na\xEFve\"}]", {root}, true},
      {"y_numbers_as_text", R"([{"n":1.50,"m":-0,"e":1E5,"x":-,"y":01}])", {root}, true},
      {"y_bare_words", R"([{"id":ObjectId("5a1"),"x":NaN},{"y":Infinity}])", {root}, true},
      {"y_literals", R"([{"t":true,"f":false,"n":null,"e":""}])", {root}, true},
      {"y_empty_array", "[]", {root}, true},
      {"y_empty_records", "[{},{}]", {root}, true},
      {"y_late_member", LateMember(), {root}, true},
      {"y_record_on", R"([{"id":1,"items":[{"q":5},{"q":6}]},{"id":2,"items":[{"q":7}]},{"id":3}])",
       {{"", 2, "items"}}, true},
      {"y_crlf_lines", "[\r\n{\"a\":1},\r\n{\"a\":2}\r\n]\r\n", {root}, true},
      {"y_blank_tail", "[{\"a\":1}]  \n\n// end\n", {root}, true},
      {"i_scalars", "[1,2,3]", {root}, false},
      {"i_mixed", R"([{"a":1},2,{"a":3}])", {root}, false},
      {"i_root_object", R"({"a":1,"b":[1]})", {rootArray, {"{}"}, {"{}|b"}}, false},
      {"i_member_missing", R"({"a":[{"x":1}]})", {data}, false},
      {"i_utf16", Utf16(R"([{"a":1}])", false, true), {root}, false},
      {"i_several_documents", "[{\"a\":1}]\n[{\"a\":2}]\n", {root}, false},
      {"i_data_wrapper", R"(data([{"a":1},{"a":2}]))", {root}, false},
      {"n_unterminated_array", R"([{"a":1})", {root}, false},
      {"n_unterminated_string", R"([{"a":"x)", {root}, false},
      {"n_bad_literal", R"([{"a":tru}])", {root}, false},
      {"n_object_trailing_comma", R"([{"a":1,}])", {root}, false},
      {"n_bad_escape", R"([{"a":"\x"}])", {root}, false},
      {"n_bad_hex", R"([{"a":"\u12G4"}])", {root}, false},
      {"n_missing_colon", R"([{"a" 1}])", {root}, false},
      {"n_wrong_close", R"([{"a":1}})", {root}, false},
      {"n_leading_comma", R"([,{"a":1}])", {root}, false},
      {"n_double_comma", R"([{"a":1},,{"a":2}])", {root}, false},
      {"n_comment_before_comma", R"([{"a":1} /*c*/, {"a":2}])", {root}, false},
      {"n_text_after", R"([{"a":1}] x)", {root}, false},
      {"n_nul_start", std::string("\0\0\0", 3), {root}, false},
      {"n_too_deep", "[{\"a\":" + Deep(1001) + "}]", {root}, false},
      {"y_deep_enough", "[{\"a\":" + Deep(990) + "}]", {root}, true},
  };
}

// Row counts are compared by the caller.
void ExpectSame(const TOutcome& memory, const TOutcome& streamed, const std::string& what) {
  EXPECT_EQ(streamed.Error, memory.Error) << what;
  EXPECT_EQ(streamed.Columns, memory.Columns) << what;
  EXPECT_EQ(streamed.Rows, memory.Rows) << what;
}

class StreamedReaderTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterJsonClasses(); }
  void TearDown() override {
    TSettings::SetMaxRecordBytes(TSettings::kDefaultMaxRecordBytes);
    ClearCaches();
  }
  TTempFolder FDir;
};

}  // namespace

TEST_F(StreamedReaderTest, SameRecordsOrTheSameErrorAsTheDocumentInMemory) {
  for (const TDocCase& c : Documents()) {
    for (const char* form : {"plain", "gz", "zst"}) {
      // Every form runs through the same checks, so streaming must work behind gzip and zstd as
      // well.
      const std::string text = std::string(form) == "gz" ? Gzip(c.Text) : std::string(form) == "zst" ? Zstd(c.Text) : c.Text;
      // All file names end in ".json" whatever the form, for example "y_bom.gz.json", so the final
      // extension does not tell a compressed file from a plain one.
      const std::string file = FDir.Write(std::string(c.Name) + "." + form + ".json", text);
      for (std::size_t k = 0; k < c.Settings.size(); ++k) {
        const TSettingsCase& s = c.Settings[k];
        const std::string what = std::string(c.Name) + " " + form + " \"" + s.DataItem + "\"";
        const TOutcome memory = Read(file, s, false);
        const TOutcome streamed = Read(file, s, true);
        ExpectSame(memory, streamed, what);
        EXPECT_EQ(streamed.RowCount, memory.RowCount) << what;
        // Only the first settings of a document carry an expectation about streaming.
        if (k == 0) {
          EXPECT_EQ(streamed.Streamed, c.Streams) << what << " " << streamed.Error;
        }
      }
    }
  }
}

TEST_F(StreamedReaderTest, WantedColumnsReadTheSameValuesWithoutAPassForColumns) {
  const std::string file = FDir.Write("late.json", LateMember());
  // With WantedColumns the columns are given, so even record 55's "late" is found without scanning
  // for columns first.
  const TOutcome memory = Read(file, {""}, false, {"id", "late"});
  const TOutcome streamed = Read(file, {""}, true, {"id", "late"});
  ASSERT_TRUE(streamed.Streamed);
  ASSERT_EQ(streamed.Rows.size(), 60u);
  EXPECT_EQ(streamed.Columns, memory.Columns);
  EXPECT_EQ(streamed.Rows, memory.Rows);
  EXPECT_EQ(streamed.Rows[55][1], "x");
}

// A session opens its reader for the columns when it loads and again before
// the run: the second open keeps the columns of the first pass over every
// record (a pass would meet the requested stop at its first record).
TEST_F(StreamedReaderTest, ReopenWithTheSameSettingsMakesNoSecondPassForColumns) {
  ClearCaches();
  const std::string file = FDir.Write("late.json", LateMember());
  TJsonReader r;
  r.StreamDocuments = true;
  r.SetFileName(file);
  // This first open has no work control, so its column pass goes over all sixty records and finds
  // both columns.
  r.Open();
  ASSERT_TRUE(r.Streamed());
  ASSERT_EQ(r.ColumnCount(), 2);
  while (r.HasNext()) r.Next();
  // The stop is requested before the second Open, so any new pass would throw ECancelled at its
  // first record; a successful reopen proves the columns were kept.
  TCancelRequest stop;
  stop.Request();
  TWorkControl work;
  work.Cancel = &stop;
  r.SetWorkControl(work);
  r.Open();
  EXPECT_EQ(r.ColumnCount(), 2);
  EXPECT_EQ(r.GetColumnName(1), "late");
  EXPECT_EQ(r.GetValue(0), "0");
  // Fifty-five steps from the first record reach index 55, the only record with "late".
  for (int i = 0; i < 55; ++i) r.Next();
  EXPECT_EQ(r.GetValue(1), "x");
  // Other settings find the columns again.
  r.SubLevel = 2;
  // A changed SubLevel invalidates the kept columns, so the new pass meets the stop.
  EXPECT_THROW(r.Open(), ECancelled);
}

TEST_F(StreamedReaderTest, QuickLookAtTheRootNamesItsMembers) {
  const std::string file = FDir.Write("root.json", R"({"b":1,"features":[{"a":1}],"b":2})");
  // A repeated name is listed once, where it last occurs: "b" comes after "features" in
  // {"b":1,"features":[...],"b":2}.
  const auto root = TStreamedJsonObjectReader::Get(file, "{}");
  EXPECT_EQ(root->RootKind(), '{');
  EXPECT_TRUE(root->RootNamesComplete());
  EXPECT_EQ(root->RootNames(), (std::vector<std::string>{"features", "b"}));
  EXPECT_FALSE(root->Streamable());
}

// One record of each layout is longer than the limit: it is rejected with
// its line, and the records after it load.
TEST_F(StreamedReaderTest, OverLongRecordIsRejectedInEveryLayout) {
  // The 200-byte value puts that record over the 100-byte limit set below, while the others stay
  // under it.
  const std::string big = std::string(200, 'x');
  struct TLayout {
    const char* Name;
    std::string Text;
    std::int64_t Line;
  };
  const std::vector<TLayout> layouts = {
      {"lines", "{\"a\":1}\n{\"a\":\"" + big + "\"}\n{\"a\":3}\n", 2},
      {"multi", "{\n\"a\":1\n}\n{\n\"a\":\"" + big + "\"\n}\n{\n\"a\":3\n}\n", 4},
      {"array", "[{\"a\":1},\n{\"a\":\"" + big + "\"},\n{\"a\":3}]", 2},
      {"wrapped", "{\"data\":[\n{\"a\":1},\n{\"a\":\"" + big + "\"},\n{\"a\":3}]}", 3},
  };
  TSettings::SetMaxRecordBytes(100);
  for (const TLayout& l : layouts) {
    for (const char* form : {"plain", "gz"}) {
      const std::string text = std::string(form) == "gz" ? Gzip(l.Text) : l.Text;
      const std::string file = FDir.Write(std::string(l.Name) + "." + form, text);
      // Only the wrapped layout needs a data item path to reach its array.
      const TOutcome o = Read(file, {std::string(l.Name) == "wrapped" ? "{}|data" : ""}, true);
      const std::string what = std::string(l.Name) + " " + form + " " + o.Error;
      ASSERT_EQ(o.Rows.size(), 3u) << what;
      // The rejected record still counts as a row, so RowCount stays 3.
      EXPECT_EQ(o.RowCount, 3) << what;
      EXPECT_EQ(o.Rows[0], std::vector<std::string>{"1"}) << what;
      EXPECT_EQ(o.Rows[1][0], "broken: record longer than 100 bytes, on line " + std::to_string(l.Line)) << what;
      EXPECT_EQ(o.Rows[2], std::vector<std::string>{"3"}) << what;
    }
  }
}

TEST_F(StreamedReaderTest, OverLongRecordKeepsItsHeadForTheBadFile) {
  TSettings::SetMaxRecordBytes(4096);
  // The first record is about 10000 bytes, far over the 4096 limit.
  const std::string file = FDir.Write("long.jsonl", "{\"a\":\"" + std::string(10000, 'y') + "\"}\n{\"a\":2}\n");
  ClearCaches();
  TJsonReader r;
  r.StreamDocuments = true;
  r.SetFileName(file);
  r.Open();
  r.GotoIndex(1);
  ASSERT_TRUE(r.RecordBroken());
  const std::string text = r.BrokenRecordText();
  EXPECT_EQ(text.substr(0, 7), "{\"a\":\"y");
  // The kept head is 1024 bytes whatever the limit: 6 bytes of {"a":" and 1018 'y', then the note
  // naming the limit.
  EXPECT_EQ(text, "{\"a\":\"" + std::string(1024 - 6, 'y') + " ... record longer than 4096 bytes");
}

// A small stream that inflates to one endless line ends at the limit.
TEST_F(StreamedReaderTest, CompressedBombEndsAtTheLimit) {
  TSettings::SetMaxRecordBytes(1 << 16);
  for (const std::string& name : {std::string("bomb.zst"), std::string("bomb.gz")}) {
    // Eight MiB of zero bytes compress to a small file but hold no line end before the 65536-byte
    // limit.
    const std::string zeros(8u << 20, '\0');
    const std::string file = FDir.Write(name, name.ends_with("zst") ? Zstd(zeros) : Gzip(zeros));
    const TOutcome o = Read(file, {""}, true);
    // Here the limit ends the read with an error from the reader, not a broken row.
    EXPECT_NE(o.Error.find("record longer than 65536 bytes"), std::string::npos) << name << ": " << o.Error;
  }
}

// A line over the limit that spans many blocks is one line: its head, then
// the line after it.
TEST_F(StreamedReaderTest, LongLineAcrossBlocksIsHandedOutAsItsHead) {
  // The middle line is about 5000 bytes, so with 256-byte blocks it spans roughly twenty blocks.
  const std::string text = "{\"a\":1}\r\n{\"s\":\"" + std::string(5000, ' ') + "\"}\r\n{\"a\":3}";
  for (const bool gz : {false, true}) {
    TBlockTextReader r;
    r.SetBlockSize(256);
    r.SetLineLimit(1000);
    r.Open(FDir.Write(gz ? "long.gz" : "long.txt", gz ? Gzip(text) : text));
    // Reading starts from offset 0 after Open.
    r.Seek(0);
    std::vector<std::string> lines;
    std::vector<bool> tooLong;
    while (r.HasMoreLines()) {
      r.ReadLine();
      lines.emplace_back(r.CurrentLine());
      tooLong.push_back(r.LineTooLong());
    }
    ASSERT_EQ(lines.size(), 3u) << gz;
    // The CRLF ending is stripped from the line.
    EXPECT_EQ(lines[0], "{\"a\":1}");
    // The head is 1024 bytes although the line limit is 1000: 6 bytes of {"s":" and 1018 spaces.
    EXPECT_EQ(lines[1], "{\"s\":\"" + std::string(1024 - 6, ' '));
    // The last line has no line end and is still returned whole.
    EXPECT_EQ(lines[2], "{\"a\":3}");
    EXPECT_EQ(tooLong, (std::vector<bool>{false, true, false}));
  }
}
