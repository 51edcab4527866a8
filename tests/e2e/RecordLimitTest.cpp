// config.ini [Import] MaxRecordBytes through the real executable: an
// over-long record is rejected into the bad file and the run goes on; a
// compressed stream of one endless line stops at the limit.
#include <filesystem>

#include "../json/CompressTestSupport.h"
#include "E2eFixture.h"
#include "ImportInvariant.h"

namespace {

// The helpers keep each run's log in run.log and its standard error in err.txt, both in the test
// folder.
class RecordLimitTest : public E2eTest {
 protected:
  // Overwrites config.ini below dir_/home so it holds only an [Import] section with
  // MaxRecordBytes; bytes is written as a decimal number.
  void SetLimit(long bytes) const {
    std::filesystem::create_directories(dir_ / "home" / ".config" / "Ferrolune");
    WriteFile("home/.config/Ferrolune/config.ini", "[Import]\nMaxRecordBytes=" + std::to_string(bytes) + "\n");
  }
  int Quick(const std::string& args) const {
    std::filesystem::remove(dir_ / "run.log");
    return Shell(std::string("'") + FERROLUNE_EXE + "' " + args + " logfile=run.log 2> err.txt");
  }
};

}  // namespace

// With a 200-byte limit, record 2's 300-character string makes it too long in each layout, plain
// and gzipped; it must go to the bad file with the line it starts on, while records 1 and 3 load
// and the run ends with status 2.
TEST_F(RecordLimitTest, OverLongRecordIsRejectedAndTheNextLoadsInEveryLayout) {
  const std::string big = std::string(300, 'x');
  struct Case {
    const char* File;
    std::string Text;
    const char* Line;
  };
  const Case cases[] = {
      {"lines.jsonl", "{\"id\":1}\n{\"id\":2,\"s\":\"" + big + "\"}\n{\"id\":3}\n", "on line 2"},
      {"multi.json", "{\n\"id\":1\n}\n{\n\"id\":2,\n\"s\":\"" + big + "\"\n}\n{\n\"id\":3\n}\n", "on line 4"},
      {"array.json", "[{\"id\":1},\n{\"id\":2,\"s\":\"" + big + "\"},\n{\"id\":3}]\n", "on line 2"},
      {"wrapped.json", "{\"data\":[\n{\"id\":1},\n{\"id\":2,\"s\":\"" + big + "\"},\n{\"id\":3}]}\n", "on line 3"},
  };
  SetLimit(200);
  for (const Case& c : cases) {
    for (const bool gz : {false, true}) {
      const std::string file = std::string(c.File) + (gz ? ".gz" : "");
      WriteFile(file, gz ? Gzip(c.Text) : c.Text);
      // The database is removed so table t starts empty for each file; otherwise ids 1 and 3 would
      // pile up across passes.
      std::filesystem::remove(dir_ / "db.sqlite");
      const int status = Quick("source=" + file + " sqlite_database=db.sqlite table=t");
      const std::string log = ReadFile("run.log");
      // The bad file is named after the source minus its last extension: lines.jsonl gives
      // lines_bad.txt, lines.jsonl.gz gives lines.jsonl_bad.txt.
      const std::string bad = ReadFile(file.substr(0, file.rfind('.')) + "_bad.txt");
      ExpectNothingLost(log, status, 3, 2, bad);
      EXPECT_EQ(status, 2) << file << "\n" << ReadFile("err.txt");
      EXPECT_EQ(Query("db.sqlite", "SELECT id FROM t ORDER BY id"), "1\n3") << file;
      EXPECT_NE(log.find(std::string("record longer than 200 bytes, ") + c.Line), std::string::npos) << file << log;
      // The record's head, then the note.
      EXPECT_NE(bad.find("\"id\":2,"), std::string::npos) << file << bad;
      EXPECT_NE(bad.find(" ... record longer than 200 bytes\r\n"), std::string::npos) << file << bad;
    }
  }
}

// 16 MiB of zero bytes compress to a small file but never end a record, so the run stops at the
// 65536-byte limit with status 1; a 16 MiB string inside record 2 only rejects that record, and
// ids 1 and 3 still load.
TEST_F(RecordLimitTest, CompressedEndlessLineStopsAtTheLimit) {
  SetLimit(1 << 16);
  // 16u << 20 is 16 MiB, 256 times the limit set above.
  const std::string zeros(16u << 20, '\0');
  const std::string spaces(16u << 20, ' ');
  WriteFile("zeros.json.zst", Zstd(zeros));
  WriteFile("record.jsonl.gz", Gzip("{\"id\":1}\n{\"id\":2,\"s\":\"" + spaces + "\"}\n{\"id\":3}\n"));
  EXPECT_EQ(Quick("source=zeros.json.zst sqlite_database=db.sqlite table=t"), 1);
  EXPECT_NE(ReadFile("err.txt").find("record longer than 65536 bytes"), std::string::npos) << ReadFile("err.txt");
  const int status = Quick("source=record.jsonl.gz sqlite_database=db.sqlite table=u");
  ExpectNothingLost(ReadFile("run.log"), status, 3, 2, ReadFile("record.jsonl_bad.txt"));
  EXPECT_EQ(Query("db.sqlite", "SELECT id FROM u ORDER BY id"), "1\n3");
}
