// The unattended job's options, logon, workspaces, SQL scripts, batch
// scripts and exit statuses, through the real executable.
#include <sys/stat.h>

#include "E2eFixture.h"
#include "app/LogonBatchOptions.h"
#include "sqlite/SqliteClassInit.h"
#include "sqlite/SqliteDBLogonOption.h"

namespace {
bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}
}  // namespace

class CmdLineTest : public E2eTest {
 protected:
  void SetUp() override {
    E2eTest::SetUp();
    WriteFile("in.json", R"([{"id":1},{"id":2}])");
    Exec("db.sqlite", "CREATE TABLE t (id INTEGER)");
    WriteSession("a.jif", {{"SourceFile", Path("in.json")}, {"DestFields", "id*INTEGER**"}});
  }
  std::string Rows() const { return Query("db.sqlite", "SELECT count(*) FROM t"); }
};

TEST_F(CmdLineTest, SessionExtensionIsCaseSensitiveAndOptionNamesAreNot) {
  WriteFile("b.JIF", ReadFile("a.jif"));
  EXPECT_EQ(Run({"session=b.JIF", "sqlite_database=db.sqlite", "logfile=run.log"}), 1);
  EXPECT_TRUE(Contains(ReadFile("run.log"), "[error]\tinvalid session file: b.JIF")) << ReadFile("run.log");
  EXPECT_EQ(Rows(), "0");
  EXPECT_EQ(Run({"SESSION=a.jif", "SQLite_Database= db.sqlite ", "LogFile=run2.log"}), 0)
      << ReadFile("run2.log");
  EXPECT_EQ(Rows(), "2");
}

TEST_F(CmdLineTest, WithoutLogonNothingRuns) {
  EXPECT_EQ(Run({"session=a.jif", "logfile=run.log"}), 1);
  EXPECT_TRUE(Contains(ReadFile("run.log"), "Can not logon Target DB, no cmd params, no ini values."));
  EXPECT_EQ(Rows(), "0");
}

TEST_F(CmdLineTest, WithoutLogfileTheJobRunsAndWritesNoLog) {
  EXPECT_EQ(Run({"session=a.jif", "sqlite_database=db.sqlite"}), 0);
  EXPECT_EQ(Rows(), "2");
  EXPECT_EQ(Shell("ls | grep -q '\\.log$'"), 1);  // grep finds nothing: status 1
}

TEST_F(CmdLineTest, WorkspaceRunsEverySessionAndBeatsSession) {
  WriteFile("other.json", R"([{"id":10}])");
  WriteSession("b.jif", {{"SourceFile", Path("other.json")}, {"DestFields", "id*INTEGER**"}});
  // A blank last line is a session without a path.
  WriteFile("w.xtw", Path("a.jif") + "\n" + Path("b.jif") + "\n\n");
  EXPECT_EQ(Run({"workspace=w.xtw", "session=a.jif", "sqlite_database=db.sqlite", "logfile=run.log"}), 1);
  EXPECT_EQ(Query("db.sqlite", "SELECT id FROM t ORDER BY id"), "1\n2\n10");
  EXPECT_TRUE(Contains(ReadFile("run.log"), "session file:  not exists."));
}

TEST_F(CmdLineTest, ASessionThatCannotLoadDoesNotStopTheWorkspace) {
  WriteSession("gone.jif", {{"SourceFile", Path("gone.json")}, {"DestFields", "id*INTEGER**"}});
  WriteFile("w.xtw", Path("gone.jif") + "\n" + Path("a.jif") + "\n");
  EXPECT_EQ(Run({"workspace=w.xtw", "sqlite_database=db.sqlite", "logfile=run.log"}), 1);
  EXPECT_EQ(Rows(), "2") << ReadFile("run.log");
  EXPECT_TRUE(Contains(ReadFile("run.log"), "[error]\tCan not find file: " + Path("gone.json")))
      << ReadFile("run.log");
}

TEST_F(CmdLineTest, WorkspaceLogsOnFromTheSessionsTargetDB) {
  WriteSession("logon.jif", {{"SourceFile", Path("in.json")}, {"DestFields", "id*INTEGER**"}},
               "[TargetDB]\r\nDBType=Sqlite\r\nDatabase=" + Path("db.sqlite") + "\r\n");
  WriteFile("w.xtw", Path("a.jif") + "\n");
  EXPECT_EQ(Run({"workspace=w.xtw", "session=logon.jif", "logfile=run.log"}), 0) << ReadFile("run.log");
  EXPECT_EQ(Rows(), "2");
  EXPECT_EQ(Run({"workspace=missing.xtw", "session=logon.jif", "logfile=run.log"}), 1);
  EXPECT_TRUE(Contains(ReadFile("run.log"), "workspace file: missing.xtw not exists."));
}

TEST_F(CmdLineTest, SqlScriptsAndTheirPrecedence) {
  WriteFile("fail.sql",
            "CREATE TABLE a (x INTEGER);\nINSERT INTO nowhere VALUES (1);\nCREATE TABLE b (y INTEGER);\n");
  WriteFile("ok.sql", "CREATE TABLE c (z INTEGER);\n");
  // dest_sql beats sql; a failing statement stops the script.
  EXPECT_EQ(Run({"sql=ok.sql", "dest_sql=fail.sql", "sqlite_database=db.sqlite", "logfile=run.log"}), 1);
  const std::string log = ReadFile("run.log");
  EXPECT_TRUE(Contains(log, "[info]\tstart execute sql.")) << log;
  EXPECT_TRUE(Contains(log, "[error]\texception: ")) << log;
  EXPECT_TRUE(Contains(log, "[info]\tend execute sql.")) << log;
  EXPECT_EQ(Query("db.sqlite", "SELECT name FROM sqlite_master WHERE name IN ('a','b','c') ORDER BY name"), "a");
  // A session beats every SQL option.
  EXPECT_EQ(Run({"session=a.jif", "dest_sql=ok.sql", "sqlite_database=db.sqlite"}), 0);
  EXPECT_EQ(Query("db.sqlite", "SELECT count(*) FROM sqlite_master WHERE name = 'c'"), "0");
  EXPECT_EQ(Run({"source_sql=ok.sql", "sqlite_database=db.sqlite", "logfile=src.log"}), 1);
  EXPECT_TRUE(Contains(ReadFile("src.log"),
                       "can not execute sql file, check your parameter sql/source_sql/dest_sql."));
  EXPECT_EQ(Run({"sql=ok.sql", "sqlite_database=db.sqlite"}), 0);
  EXPECT_EQ(Query("db.sqlite", "SELECT count(*) FROM sqlite_master WHERE name = 'c'"), "1");
}

TEST_F(CmdLineTest, MissingSessionFileFails) {
  EXPECT_EQ(Run({"session=nope.jif", "sqlite_database=db.sqlite", "logfile=run.log"}), 1);
  EXPECT_TRUE(Contains(ReadFile("run.log"), "session file: nope.jif not exists."));
}

TEST_F(CmdLineTest, BatchScriptReplaysTheSessionWithItsStoredLogon) {
  RegisterSqliteClasses();
  TSqliteDBLogonOption logon;
  logon.Database = Path("db.sqlite");
  WriteFile("dir with 'quote'/keep", "");
  TLogonBatchOptions options;
  options.Executable = FERROLUNE_EXE;
  options.DestLogonOption = &logon;
  options.SessionFile = Path("a.jif");
  options.LogFile = Path("dir with 'quote'/run.log");
  options.BatchFile = Path("dir with 'quote'/replay.sh");
  ASSERT_TRUE(options.Validate()) << options.Message;
  options.CreateFiles();
  EXPECT_TRUE(Contains(ReadFile("a.jif"), "[TargetDB]"));
  struct stat st {};
  ASSERT_EQ(stat(options.BatchFile.c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IXUSR);
  EXPECT_EQ(Shell("sh 'dir with '\\''quote'\\''/replay.sh'"), 0);
  EXPECT_EQ(Rows(), "2");
  EXPECT_TRUE(Contains(ReadFile("dir with 'quote'/run.log"), "End Convert"));

  TLogonBatchOptions empty;
  empty.SessionFile = "x.jif";
  EXPECT_FALSE(empty.Validate());
  EXPECT_EQ(empty.Message, "Please enter log file name.");
}

TEST_F(CmdLineTest, HelpAndVersionPrintWithoutLoggingOn) {
  const std::string exe = std::string("'") + FERROLUNE_EXE + "'";
  for (const char* option : {"--help", "-h"}) {
    ASSERT_EQ(Shell(exe + " " + option + " > out.txt"), 0);
    const std::string out = ReadFile("out.txt");
    EXPECT_TRUE(Contains(out, "session=")) << out;
    EXPECT_TRUE(Contains(out, "Exit status")) << out;
  }
  ASSERT_EQ(Shell(exe + " --version > out.txt"), 0);
  EXPECT_TRUE(Contains(ReadFile("out.txt"), "Ferrolune ")) << ReadFile("out.txt");
}
