// Long work reports through one progress interface and stops on one cancel
// request; an unreadable file fails with its name and the system's reason.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CompressTestSupport.h"
#include "TestFiles.h"
#include "infra/WorkControl.h"
#include "json/FileLineCountCache.h"
#include "json/FolderScanner.h"
#include "json/JsonNodeCache.h"
#include "json/JsonReader.h"
#include "json/OneLineJsonObjectReader.h"
#include "json/TxtFileLineCounter.h"
#include "json/WholeJsonObjectReader.h"

namespace {

// Cancels on the call numbered cancelAt (1-based) as a Stop button would.
struct TStopper : TProgressSink {
  TCancelRequest Cancel;
  int Calls = 0;
  // CancelAt 0 never matches because Calls is at least 1 when compared, so such a stopper only
  // records progress.
  int CancelAt = 1;
  std::int64_t LastDone = -1, LastTotal = 0;
  void Progress(std::int64_t done, std::int64_t total) override {
    ++Calls;
    LastDone = done;
    LastTotal = total;
    if (Calls == CancelAt) Cancel.Request();
  }
  // Bundles this sink and its cancel request into the control that the work under test polls.
  TWorkControl Control() { return TWorkControl{this, &Cancel}; }
};

std::string Lines(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += "{\"a\":" + std::to_string(i) + ",\"b\":\"" + std::string(40, 'x') + "\"}\n";
  return text;
}

TEST(LongWork, LineCountingReportsBytesAndStopsOnCancel) {
  TTempFolder dir;
  const std::string path = dir.Write("big.json", Lines(60000));  // about 3.4 MB
  TStopper quiet;
  quiet.CancelAt = 0;
  TWorkControl control = quiet.Control();
  EXPECT_EQ(CountLines(path, &control), 60000);
  EXPECT_GE(quiet.Calls, 1);
  // Progress totals are the file size in bytes, so counting reports how far it has read.
  EXPECT_EQ(quiet.LastTotal, static_cast<std::int64_t>(std::filesystem::file_size(path)));

  TStopper stopper;
  TWorkControl stopping = stopper.Control();
  // Cancelling on the first report throws ECancelled out of the cached count as well.
  EXPECT_THROW(TFileLineCountCache::LineCount(path, &stopping), ECancelled);
  EXPECT_EQ(stopper.Calls, 1);
  // A cancelled count is not remembered as the file's count.
  EXPECT_EQ(TFileLineCountCache::LineCount(path), 60000);
}

TEST(LongWork, WholeDocumentOpenStopsOnCancelAndOpensLater) {
  TTempFolder dir;
  std::string doc = "{\"rows\":[";
  for (int i = 0; i < 2000; ++i) doc += (i ? ",{\"a\":" : "{\"a\":") + std::to_string(i) + "}";
  doc += "]}";
  const std::string path = dir.Write("whole.json", doc);
  // Starts with an empty node cache so the cancelled Open can be checked not to leave this file
  // cached.
  TJsonNodeCache::Clear();

  TStopper stopper;
  TJsonReader reader;
  reader.SetFileName(path);
  reader.DataItem = "{}|rows";
  reader.SetWorkControl(stopper.Control());
  EXPECT_THROW(reader.Open(), ECancelled);
  EXPECT_EQ(stopper.Calls, 1);
  EXPECT_FALSE(TJsonNodeCache::Contains(path));

  // Clearing the request and setting CancelAt to 0 lets the same reader open fully, ending on a
  // report whose done equals its total.
  stopper.Cancel.Clear();
  stopper.CancelAt = 0;
  reader.Open();
  EXPECT_EQ(reader.RowCount(), 2000);
  EXPECT_EQ(stopper.LastDone, stopper.LastTotal);

  // The parse itself: cancelled before any text is parsed.
  TCancelRequest cancel;
  cancel.Request();
  // No progress sink is given; the cancel request alone must stop it.
  TWorkControl control{nullptr, &cancel};
  EXPECT_THROW(TWholeJsonObjectReader(path, &control), ECancelled);

  // A compressed document stops the same way while it is inflated.
  const std::string gz = dir.Write("whole.json.gz", Gzip(doc));
  TStopper inflating;
  const TWorkControl inflate = inflating.Control();
  EXPECT_THROW(TWholeJsonObjectReader(gz, &inflate), ECancelled);
  EXPECT_GE(inflating.Calls, 1);
}

// The scan stops at its first report, made after one file with -1 as the total, and keeps no
// files.
TEST(LongWork, FolderScanStopsOnCancel) {
  TTempFolder dir;
  for (int i = 0; i < 5; ++i) dir.Write("f" + std::to_string(i) + ".json", "{}");
  TStopper stopper;
  TFolderScanner scanner;
  scanner.Folder = dir.Path("");
  scanner.Work = stopper.Control();
  EXPECT_THROW(scanner.Scan(), ECancelled);
  EXPECT_EQ(stopper.Calls, 1);
  EXPECT_EQ(stopper.LastDone, 1);
  EXPECT_EQ(stopper.LastTotal, -1);
  EXPECT_TRUE(scanner.Files.empty());
}

// Each message names the file in quotes, then the system's reason. A folder passes the open but
// fails the read, so it gets "Cannot read" rather than "Cannot open".
TEST(LongWork, UnreadableFilesFailWithTheFileAndTheReason) {
  TTempFolder dir;
  const std::string missing = dir.Path("missing.json");
  const std::string folder = dir.Path("");  // opens, but every read fails
  struct Case {
    const char* Name;
    std::function<void()> Run;
    std::string Expected;
  } cases[] = {
      {"count missing", [&] { CountLines(missing); },
       "Cannot open file \"" + missing + "\". No such file or directory"},
      {"count folder", [&] { CountLines(folder); }, "Cannot read file \"" + folder + "\". Is a directory"},
      {"records of folder", [&] { TOneLineJsonObjectReader reader(folder); },
       "Cannot read file \"" + folder + "\". Is a directory"},
  };
  for (const Case& c : cases) {
    try {
      c.Run();
      ADD_FAILURE() << c.Name << ": no error";
    } catch (const EInOutError& e) {
      EXPECT_EQ(std::string(e.what()), c.Expected) << c.Name;
    }
  }
}

}  // namespace
