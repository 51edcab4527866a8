// A run reads on a thread of its own while it writes, unless the process has
// one CPU only (taskset -c 0): both ways give the same table, bad file,
// account and exit status, whatever goes wrong on the way.
#include <filesystem>
#include <functional>
#include <regex>

#include "E2eFixture.h"
#include "ImportInvariant.h"

namespace {

struct TOutcome {
  int ExitCode = -1;
  std::string Rows;
  std::string Bad;
  std::string Account;
};

// Records 1..count, "v" the id unless reject names it: -1 (refused by the
// table's CHECK) or a line that is no JSON.
std::string Records(int count, int pad, const std::function<char(int)>& reject) {
  std::string text;
  const std::string fill(pad, 'x');
  for (int i = 1; i <= count; ++i) {
    const char kind = reject ? reject(i) : 0;
    if (kind == 'j') {
      text += "{\"id\": " + std::to_string(i) + ", \"v\": }\n";
      continue;
    }
    text += "{\"id\": " + std::to_string(i) + ", \"v\": " + (kind == 'c' ? "-1" : std::to_string(i)) + ", \"pad\": \"" +
            fill + "\", \"at\": \"2024-01-0" + std::to_string(1 + i % 9) + " 10:00:00\"}\n";
  }
  return text;
}

// Records whose values the writer must convert: numbers in brackets, texts
// that are no number (refused by the conversion, before the table sees
// them), nulls, and dates in a day-first form it rewrites.
std::string ValuesToConvert(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    const std::string v = i % 53 == 0   ? "\"abc\""
                          : i % 31 == 0 ? "null"
                          : i % 17 == 0 ? "\"(" + std::to_string(i) + ")\""
                                        : std::to_string(i);
    text += "{\"id\": " + std::to_string(i) + ", \"v\": " + v + ", \"pad\": \"p" + std::to_string(i) +
            "\", \"at\": \"0" + std::to_string(1 + i % 9) + "/02/2024 10:00:00\"}\n";
  }
  return text;
}

}  // namespace

class PipelineAgreementTest : public E2eTest {
 protected:
  TOutcome RunOnce(const std::string& prefix, const std::string& limits, const std::string& setup) {
    std::filesystem::remove(Path("db.sqlite"));
    std::filesystem::remove(Path("in_bad.txt"));
    std::filesystem::remove(Path("run.log"));
    Exec("db.sqlite", setup);
    TOutcome o;
    o.ExitCode = Shell(limits + prefix + "'" + std::string(FERROLUNE_EXE) +
                       "' session=s.jif sqlite_database=db.sqlite logfile=run.log");
    o.Rows = Query("db.sqlite", "SELECT * FROM t ORDER BY rowid");
    o.Bad = Exists("in_bad.txt") ? ReadFile("in_bad.txt") : "";
    // The account without its running time.
    o.Account = std::regex_replace(ParseRunCounts(ReadFile("run.log")).Line, std::regex(R"(\d+\.\d+ s)"), "");
    return o;
  }
};

TEST_F(PipelineAgreementTest, OneCoreAndTwoCoresGiveTheSameRun) {
  struct Case {
    const char* name;
    std::string text;
    std::map<std::string, std::string> keys;
    // Shell limits put before the run (a full disk), the table's SQL.
    std::string limits;
    std::string setup;
    int records;
  };
  const std::string table = "CREATE TABLE t (id INTEGER, v INTEGER CHECK (v >= 0), pad TEXT, at DATETIME)";
  const std::string fields = "id*INTEGER**|v*INTEGER**|pad*TEXT**|at*DATETIME*yyyy-mm-dd hh24:mi:ss*";
  auto every = [](int n, char kind) { return [n, kind](int i) { return i % n == 0 ? kind : '\0'; }; };
  auto mixed = [](int i) { return i % 97 == 0 ? 'j' : i % 89 == 0 ? 'c' : '\0'; };
  const Case cases[] = {
      {"damaged lines and refused rows", Records(2600, 10, mixed), {{"ErrorsToAllow", "0"}}, "", table, 2600},
      // 30 allowed: the 31st error comes at record 1240, inside a batch and
      // between two commits.
      {"error limit inside a batch", Records(3000, 10, every(40, 'c')), {{"ErrorsToAllow", "30"}}, "", table, 3000},
      {"error limit on damaged lines", Records(3000, 10, every(70, 'j')), {{"ErrorsToAllow", "20"}}, "", table, 3000},
      {"replace rolled back by the error limit",
       Records(2500, 10, every(300, 'c')),
       {{"ErrorsToAllow", "5"}, {"LoadType", "1"}},
       "",
       table + "; INSERT INTO t VALUES (7, 7, 'old', NULL)",
       2500},
      {"replace that goes through",
       Records(2500, 10, every(300, 'j')),
       {{"ErrorsToAllow", "0"}, {"LoadType", "1"}},
       "",
       table + "; INSERT INTO t VALUES (7, 7, 'old', NULL)",
       2500},
      {"skip and load rows",
       Records(3000, 10, mixed),
       {{"ErrorsToAllow", "0"}, {"LoadRowsType", "Part"}, {"SkipRows", "700"}, {"LoadRows", "1500"}},
       "",
       table,
       3000},
      // Conversions run ahead of the writing when there are two cores: the
      // 41st refused value (record 2173) ends the run all the same.
      {"values refused by their conversion",
       ValuesToConvert(3000),
       {{"ErrorsToAllow", "40"}, {"DestFields", "id*INTEGER**|v*INTEGER**|pad*TEXT**|at*DATETIME*dd/mm/yyyy hh24:mi:ss*"}},
       "",
       "CREATE TABLE t (id INTEGER, v INTEGER, pad TEXT, at DATETIME)",
       3000},
      // The database may not outgrow 2 MB: a batch fails at its writes or
      // its COMMIT.
      {"full disk", Records(5000, 1000, nullptr), {{"ErrorsToAllow", "0"}}, "trap '' XFSZ; ulimit -f 4000; ", table,
       5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("in.json", c.text);
    std::map<std::string, std::string> keys = c.keys;
    keys["SourceFile"] = Path("in.json");
    keys["SelectedColumnNames"] = "id|v|pad|at";
    keys.emplace("DestFields", fields);
    WriteSession("s.jif", keys);
    const TOutcome inline_ = RunOnce("taskset -c 0 ", c.limits, c.setup);
    const TOutcome piped = RunOnce("", c.limits, c.setup);
    EXPECT_EQ(piped.ExitCode, inline_.ExitCode);
    EXPECT_EQ(piped.Account, inline_.Account);
    EXPECT_FALSE(piped.Account.empty());
    EXPECT_TRUE(piped.Rows == inline_.Rows) << "tables differ";
    EXPECT_EQ(piped.Bad, inline_.Bad);
    const TRunCounts n = ParseRunCounts(ReadFile("run.log"));
    EXPECT_EQ(n.Read, n.Written + n.Rejected + n.NotLoaded) << n.Line;
    EXPECT_EQ(n.Rejected, BadFileRecords(piped.Bad)) << n.Line;
    EXPECT_LE(n.Read, c.records) << n.Line;
    // The values themselves arrived, not empty rows.
    EXPECT_EQ(Query("db.sqlite", "SELECT count(*) FROM t WHERE v IS NULL AND id <> 7 AND id % 31 <> 0"), "0");
  }
}
