/*
 * Checks that a single probe of a JSON file gives the same answers as the separate layout,
 * encoding, compression, line-count and preview checks, reads lines the way the line reader does,
 * and opens the file only once. TOpenCounter watches one path with inotify and counts its open
 * events, so opens made by any code in the process are seen. Cases lists files of many shapes,
 * including plain objects, object lines, arrays, empty, damaged, UTF-16, long-lined and gzip
 * files, each with whether the probe should report an array.
 */
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "CompressTestSupport.h"
#include "TestFiles.h"
#include "json/BlockTextReader.h"
#include "json/CharsetUtil.h"
#include "json/CompressedInput.h"
#include "json/FileLineCountCache.h"
#include "json/JsonFileProbe.h"
#include "json/JsonFormatDetector.h"
#include "json/TextFileUtil.h"
#include "json/TxtFileLineCounter.h"

namespace {

// Counts the opens of one file by anyone in the process, as the kernel sees them.
class TOpenCounter {
 public:
  // The descriptor is non-blocking, so Opens returns when no events are queued instead of waiting
  // for one.
  explicit TOpenCounter(const std::string& path) : FFd(inotify_init1(IN_NONBLOCK)) {
    inotify_add_watch(FFd, path.c_str(), IN_OPEN);
  }
  ~TOpenCounter() { ::close(FFd); }
  // Reads until the queue is empty, so each call counts only the opens since the last call; that
  // is why the second check below expects zero.
  int Opens() const {
    int n = 0;
    // The buffer is aligned for inotify_event so that events can be read in place.
    alignas(inotify_event) char buf[4096];
    for (;;) {
      const ssize_t got = ::read(FFd, buf, sizeof buf);
      if (got <= 0) return n;
      for (ssize_t at = 0; at < got;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
        if (e->mask & IN_OPEN) ++n;
        // Events differ in length: each is the fixed header followed by len bytes of name.
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    }
  }

 private:
  int FFd;
};

std::string Lines(int n, const std::string& line) {
  std::string out;
  for (int i = 0; i < n; ++i) out += line + "\n";
  return out;
}

struct TProbeCase {
  const char* Name;
  std::string Bytes;
  bool Array;
};

std::vector<TProbeCase> Cases() {
  return {
      {"object.json", "{\"a\":1,\n \"b\":[1,2]}\n", false},
      {"bom.json", "\xEF\xBB\xBF{\"a\":1}\n{\"a\":2}\n", true},
      {"lines.json", Lines(150, "{\"a\":1, \"b\":\"x\"}"), true},
      {"crlf.json", "{\"a\":1}\r\n{\"a\":2}\r\n{\"a\":3}", true},
      {"array.json", "[\n{\"a\":1},\n{\"a\":2}\n]\n", true},
      {"multi.json", "{\n\"a\":1\n}\n{\n\"a\":2\n}\n", true},
      {"empty.json", "", false},
      {"broken.json", "{\"a\":1\n{\"a\":\n]]\n", false},
      {"damaged-lines.json", "{\"a\":1}\n{\"a\":2} x\n{\"a\":3}\n{\"a\":4}\n", true},
      {"utf16.json", Utf16("[{\"a\":1},\r\n{\"a\":2}]\r\n", false, true), true},
      {"utf16be-lines.json", Utf16("{\"a\":1}\n{\"a\":2}\n", true, true), true},
      {"long-line.json", std::string("[").append(70000, ' ').append("1]"), true},
      {"lines.json.gz", Gzip(Lines(120, "{\"a\":2}")), true},
  };
}

}  // namespace

// One look answers as the separate questions do, each of which opens the
// file on its own; the preview lines are those the block reader gives.
TEST(JsonFileProbe, AnswersAsTheSeparateChecks) {
  TTempFolder dir;
  for (const TProbeCase& c : Cases()) {
    SCOPED_TRACE(c.Name);
    const std::string path = dir.Write(c.Name, c.Bytes);
    const TJsonFileLayout layout = TJsonFileProbe::LayoutWithPreview(path, nullptr);
    EXPECT_EQ(layout.FirstLineIsArray, TJsonFormatDetector::FirstLineIsArray(path));
    EXPECT_EQ(layout.OneObjectPerLine, TJsonFormatDetector::IsOneObjectPerLine(path));
    EXPECT_EQ(layout.MultipleLineObjects, TJsonFormatDetector::IsMultipleLineObjects(path));
    EXPECT_EQ(layout.EncodingName, GetFileEncodingName(path));
    EXPECT_EQ(layout.Compressed, IsCompressedFile(path));
    EXPECT_EQ(layout.Size, static_cast<std::int64_t>(c.Bytes.size()));
    EXPECT_EQ(layout.IsArray(), c.Array);
    EXPECT_EQ(layout.LineCount, CountLines(path));
    EXPECT_EQ(layout.PreviewText, GetPreviewText(path, layout.LineCount));
    // When the file has at most 100 lines, the preview must also equal ReadHeadText with 100.
    if (layout.LineCount <= 100) {
      EXPECT_EQ(layout.PreviewText, ReadHeadText(path, 100));
    }
    // The kept layout answers the same without looking again.
    const TJsonFileLayout kept = TJsonFileProbe::Layout(path);
    EXPECT_EQ(kept.IsArray(), layout.IsArray());
    EXPECT_EQ(kept.IsWholeDocument(), layout.IsWholeDocument());
  }
}

TEST(JsonFileProbe, LinesAsTheBlockReaderGivesThem) {
  TTempFolder dir;
  std::vector<TProbeCase> cases = Cases();
  // Two extra files that are not JSON but still have lines: one with lone CR line ends, and one
  // with plain text after a leading mark.
  cases.push_back({"cr.txt", "a\rb\r\n\rc", false});
  cases.push_back({"mark-ansi.txt", "\xEF\xBB\xBFx\ny", false});
  for (const TProbeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string path = dir.Write(c.Name, c.Bytes);
    const std::vector<std::string> expected = ReadFirstLines(path, 1000, kEncodingAutoDetect);
    TRawInput input(path);
    char head[4] = {0, 0, 0, 0};
    TBlockTextReader reader;
    // Reads at most 4 head bytes to find the mark; a shorter file passes only the bytes it has.
    reader.OpenLook(input, BomOfHead(std::string_view(head, input.Read(head, sizeof head))));
    std::vector<std::string> lines;
    while (reader.HasMoreLines() && lines.size() < 1000) {
      reader.ReadLine();
      std::string_view line = reader.CurrentLine();
      while (!line.empty() && static_cast<unsigned char>(line.back()) <= ' ') line.remove_suffix(1);
      lines.emplace_back(line);
    }
    EXPECT_EQ(lines, expected);
  }
}

TEST(JsonFileProbe, AFirstLookOpensTheFileOnce) {
  TTempFolder dir;
  for (const TProbeCase& c : Cases()) {
    SCOPED_TRACE(c.Name);
    const std::string path = dir.Write(c.Name, c.Bytes);
    // Kept layouts are forgotten so that this first look really reads the file.
    TJsonFileProbe::Forget();
    TOpenCounter counter(path);
    const TJsonFileLayout layout = TJsonFileProbe::LayoutWithPreview(path, nullptr);
    EXPECT_EQ(counter.Opens(), 1);
    // The layout is kept: the reader chosen next does not look again.
    EXPECT_EQ(layout.IsWholeDocument(), TJsonFileProbe::Layout(path).IsWholeDocument());
    EXPECT_EQ(counter.Opens(), 0);
  }
}

TEST(JsonFileProbe, AMissingFileRaisesNamingIt) {
  TTempFolder dir;
  const std::string path = dir.Path("none.json");
  try {
    TJsonFileProbe::LayoutWithPreview(path, nullptr);
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
  }
}
