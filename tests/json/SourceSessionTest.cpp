/*
 * Tests that session files loaded through the factory read JSON sources and write to the in-memory
 * "Table" destination. The three cases are a URL session that downloads its file while loading, a
 * folder set that converts every matching file and moves it, and a set where one broken file stays
 * behind. Each test writes a "Load" section with WriteSession, loads it with Factory->LoadSession
 * and runs it through Run. It then checks the header and rows that TMemoryRowWriter collected, and
 * the files left on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DownloadTestServer.h"
#include "SourceTestSupport.h"
#include "engine/ConvertOutputer.h"
#include "engine/ConvertSession.h"
#include "engine/ConvertSessionExecutor.h"
#include "engine/NItemSourceSetOptions.h"
#include "json/FolderChoiceOptions.h"
#include "json/JsonSourceOptions.h"

namespace fs = std::filesystem;

namespace {

class SourceSessionTest : public SourceTest {
 protected:
  // Runs the session unattended with a conversion log beside it.
  TRunOutcome Run(TConvertSession& session) {
    // The outputer logs to run.log in the test folder; the tests stream that log into a failed
    // outcome check, so the reason for a failure shows in the test output.
    auto executor = Factory->CreateExecutor();
    auto outputer = Factory->CreateOutputer(session.FilePath, Path("run.log"));
    // Both are handed over as raw pointers and must outlive Execute: the session belongs to the
    // caller and the outputer is owned by the local unique_ptr until Run returns.
    executor->SetSession(&session);
    executor->SetOutputer(outputer.get());
    executor->SetUnattended(true);
    executor->Execute();
    return executor->Outcome();
  }
  // Collects the i-th cell of every row written since SetUp cleared the writer; at() throws
  // std::out_of_range on a shorter row, so a missing column fails the test instead of reading past
  // the row.
  std::vector<std::string> Column(int i) const {
    std::vector<std::string> values;
    for (auto& row : TMemoryRowWriter::Written()) values.push_back(row.at(i));
    return values;
  }
};

TEST_F(SourceSessionTest, UrlSessionDownloadsThenConverts) {
  // The server's request count shows whether a load fetched the URL.
  TTestHttpServer server(ServeTestRoutes);
  // The local copy holds a stale row, so seeing "1" and "new" after the run proves the downloaded
  // document replaced it.
  Put("data.json", "[{\"a\":\"stale\"}]");
  std::string path = WriteSession("url.jif", {{"ConvertType", "JsonToTable"},
                                              {"SourceType", "Json"},
                                              {"DestType", "Table"},
                                              {"SourceStoreType", "Url"},
                                              {"SourceFile", Path("data.json")},
                                              {"SourceUrl", server.Url("/data.json")},
                                              {"DataItem", "[]"}});
  // Loading alone fetches the URL: the count is already 1 before Run.
  auto session = Factory->LoadSession(path);
  EXPECT_EQ(server.RequestCount(), 1);
  EXPECT_EQ(Run(*session), TRunOutcome::Success) << Read(Path("run.log"));
  EXPECT_EQ(TMemoryRowWriter::Header(), std::vector<std::string>{"a"});
  EXPECT_EQ(Column(0), (std::vector<std::string>{"1", "new"}));
  // The window's load reuses the file already fetched.
  auto windowSession = Factory->LoadSession(path, false);
  EXPECT_EQ(server.RequestCount(), 1);
  EXPECT_FALSE(windowSession->SourceOptions()->Unattended);
}

TEST_F(SourceSessionTest, FolderSessionConvertsEveryFileInScanOrderAndMovesThem) {
  // one.json and two.json sit at the top of the scan, and three.json in a subfolder is reached
  // only because Recursive is "1".
  Put("in/one.json", "{\"rows\":[{\"id\":1,\"v\":\"a\"},{\"id\":2,\"v\":\"b\"}]}");
  Put("in/two.json", "{\"rows\":[{\"id\":3,\"v\":\"c\"}]}");
  // Its members come in the order v, id, yet column 0 still gets 4, so values are placed by name
  // into the columns fixed from the first file.
  Put("in/sub/three.json", "{\"rows\":[{\"v\":\"d\",\"id\":4}]}");
  // Valid JSON whose name misses the "*.json" filter: it must be neither read (no id 9) nor moved.
  Put("in/skip.txt", "{\"rows\":[{\"id\":9}]}");
  fs::create_directories(Path("done"));
  // "{}|rows" takes the rows array inside each root object; FileNameAsColumn adds the FileName
  // column holding the bare name, such as "three.json", not the path.
  std::string path = WriteSession("set.jin", {{"ConvertType", "JsonSetToTable"},
                                              {"SourceType", "JsonSet"},
                                              {"DestType", "Table"},
                                              {"DataFolder", Path("in")},
                                              {"Filter", "*.json"},
                                              {"Recursive", "1"},
                                              {"DataItem", "{}|rows"},
                                              {"FileNameAsColumn", "1"},
                                              {"MoveFiles", "1"},
                                              {"MoveToFolder", Path("done")}});
  auto session = Factory->LoadSession(path);
  // The casts check that the factory built the classes SetUp registered; each ASSERT stops the
  // test on nullptr before the pointer is used.
  auto* set = dynamic_cast<TNItemSourceSetOptions*>(session->SourceSet());
  ASSERT_NE(set, nullptr);
  auto* choice = dynamic_cast<TFolderChoiceOptions*>(set->Choice());
  ASSERT_NE(choice, nullptr);
  // Top-level files come before the subfolder's file, and skip.txt is absent.
  EXPECT_EQ(choice->Files(),
            (std::vector<std::string>{Path("in/one.json"), Path("in/two.json"), Path("in/sub/three.json")}));
  auto* source = dynamic_cast<TJsonSourceOptions*>(session->SourceOptions());
  ASSERT_NE(source, nullptr);
  // A JsonSetToTable session gives its JSON source the N-to-1 set type, so all files feed one
  // table.
  EXPECT_EQ(source->SetType, "SetTypeNTo1");

  EXPECT_EQ(Run(*session), TRunOutcome::Success) << Read(Path("run.log"));
  EXPECT_EQ(TMemoryRowWriter::Header(), (std::vector<std::string>{"id", "v", "FileName"}));
  // Rows follow the scan order; every file is read with the same settings and columns.
  EXPECT_EQ(Column(0), (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(Column(1), (std::vector<std::string>{"a", "b", "c", "d"}));
  // FileName repeats per row: one.json gave two rows, so it appears twice.
  EXPECT_EQ(Column(2), (std::vector<std::string>{"one.json", "one.json", "two.json", "three.json"}));

  // The moved files land flat in done: in/sub/three.json becomes done/three.json.
  for (const char* name : {"one.json", "two.json", "three.json"}) {
    EXPECT_TRUE(fs::exists(Path("done/") + name)) << name;
  }
  EXPECT_FALSE(fs::exists(Path("in/one.json")));
  EXPECT_FALSE(fs::exists(Path("in/sub/three.json")));
  EXPECT_TRUE(fs::exists(Path("in/skip.txt")));
}

// Only files that converted completely are moved; a failed one stays for another try.
TEST_F(SourceSessionTest, FailedFileIsNotMoved) {
  // b.json breaks after its first complete record, so it fails part-way through.
  Put("in/a.json", "[{\"id\":1}]");
  Put("in/b.json", "[{\"id\":2}, oops");
  Put("in/c.json", "[{\"id\":3}]");
  fs::create_directories(Path("done"));
  std::string path = WriteSession("set.jin", {{"ConvertType", "JsonSetToTable"},
                                              {"SourceType", "JsonSet"},
                                              {"DestType", "Table"},
                                              {"DataFolder", Path("in")},
                                              {"Filter", "*.json"},
                                              {"DataItem", "[]"},
                                              {"MoveFiles", "1"},
                                              {"MoveToFolder", Path("done")}});
  auto session = Factory->LoadSession(path);
  // The run goes on past b.json to c.json but reports Failed overall.
  EXPECT_EQ(Run(*session), TRunOutcome::Failed);
  // Not even b.json's complete first record (id 2) is written; only a and c contribute rows.
  EXPECT_EQ(Column(0), (std::vector<std::string>{"1", "3"}));
  EXPECT_TRUE(fs::exists(Path("done/a.json")));
  EXPECT_TRUE(fs::exists(Path("done/c.json")));
  EXPECT_TRUE(fs::exists(Path("in/b.json")));
  EXPECT_FALSE(fs::exists(Path("done/b.json")));
}

}  // namespace
