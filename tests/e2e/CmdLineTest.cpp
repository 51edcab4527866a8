// The unattended job's options, logon, workspaces, SQL scripts, batch
// scripts and exit statuses, through the real executable.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "E2eFixture.h"
#include "app/LogonBatchOptions.h"
#include "sqlite/SqliteClassInit.h"
#include "sqlite/SqliteDBLogonOption.h"

namespace {
// True when part occurs in text; used on logs and on printed output.
bool HasText(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
}  // namespace

class CmdLineTest : public E2eTest {
 protected:
  // Each test starts with in.json of two records, an empty table t, and session a.jif mapping id
  // to an INTEGER column, so a run that loads writes 2 rows.
  void SetUp() override {
    E2eTest::SetUp();
    WriteFile("in.json", R"([{"id":1},{"id":2}])");
    Exec("db.sqlite", "CREATE TABLE t (id INTEGER)");
    WriteSession("a.jif", {{"SourceFile", Path("in.json")}, {"DestFields", "id*INTEGER**"}});
  }
  std::string Rows() const { return Query("db.sqlite", "SELECT count(*) FROM t"); }

  using E2eTest::RunPrinting;
  // Runs the job and expects nothing on standard output, handing back only the exit status and
  // standard error.
  int RunPrinting(const std::vector<std::string>& args, std::string& err) const {
    std::string out;
    const int status = RunPrinting(args, err, out);
    EXPECT_EQ(out, "");
    return status;
  }
};

TEST_F(CmdLineTest, SessionExtensionIsCaseSensitiveAndOptionNamesAreNot) {
  // Same content with an upper-case extension: refused with exit 1 and nothing loaded. Option
  // names in any case, and a value with spaces around it, are accepted.
  WriteFile("b.JIF", ReadFile("a.jif"));
  EXPECT_EQ(Run({"session=b.JIF", "sqlite_database=db.sqlite", "logfile=run.log"}), 1);
  EXPECT_TRUE(HasText(ReadFile("run.log"), "[error]\tinvalid session file: b.JIF")) << ReadFile("run.log");
  EXPECT_EQ(Rows(), "0");
  EXPECT_EQ(Run({"SESSION=a.jif", "SQLite_Database= db.sqlite ", "LogFile=run2.log"}), 0) << ReadFile("run2.log");
  EXPECT_EQ(Rows(), "2");
}

TEST_F(CmdLineTest, WithoutLogonNothingRuns) {
  EXPECT_EQ(Run({"session=a.jif", "logfile=run.log"}), 1);
  EXPECT_TRUE(HasText(ReadFile("run.log"), "Can not logon Target DB, no cmd params, no ini values."));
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
  // The workspace wins over session=, so a.jif runs once: ids 1, 2 and 10, not a second 1 and 2.
  // The blank line still makes the whole job exit 1.
  EXPECT_EQ(Run({"workspace=w.xtw", "session=a.jif", "sqlite_database=db.sqlite", "logfile=run.log"}), 1);
  EXPECT_EQ(Query("db.sqlite", "SELECT id FROM t ORDER BY id"), "1\n2\n10");
  // Two spaces, because the empty path sits between them.
  EXPECT_TRUE(HasText(ReadFile("run.log"), "session file:  not exists."));
}

TEST_F(CmdLineTest, ASessionThatCannotLoadDoesNotStopTheWorkspace) {
  WriteSession("gone.jif", {{"SourceFile", Path("gone.json")}, {"DestFields", "id*INTEGER**"}});
  WriteFile("w.xtw", Path("gone.jif") + "\n" + Path("a.jif") + "\n");
  // gone.jif fails for its missing source, a.jif after it still loads 2 rows, and the job exits 1.
  EXPECT_EQ(Run({"workspace=w.xtw", "sqlite_database=db.sqlite", "logfile=run.log"}), 1);
  EXPECT_EQ(Rows(), "2") << ReadFile("run.log");
  EXPECT_TRUE(HasText(ReadFile("run.log"), "[error]\tCan not find file: " + Path("gone.json"))) << ReadFile("run.log");
}

TEST_F(CmdLineTest, WorkspaceLogsOnFromTheSessionsTargetDB) {
  WriteSession("logon.jif", {{"SourceFile", Path("in.json")}, {"DestFields", "id*INTEGER**"}},
               "[TargetDB]\r\nDBType=Sqlite\r\nDatabase=" + Path("db.sqlite") + "\r\n");
  WriteFile("w.xtw", Path("a.jif") + "\n");
  // logon.jif only supplies the logon: t holds 2 rows from a.jif alone, not 4.
  EXPECT_EQ(Run({"workspace=w.xtw", "session=logon.jif", "logfile=run.log"}), 0) << ReadFile("run.log");
  EXPECT_EQ(Rows(), "2");
  // A missing workspace fails even with a valid logon.
  EXPECT_EQ(Run({"workspace=missing.xtw", "session=logon.jif", "logfile=run.log"}), 1);
  EXPECT_TRUE(HasText(ReadFile("run.log"), "workspace file: missing.xtw not exists."));
}

TEST_F(CmdLineTest, SqlScriptsAndTheirPrecedence) {
  // The first statement succeeds, the second names a table that does not exist, and the third
  // never runs.
  WriteFile("fail.sql", "CREATE TABLE a (x INTEGER);\nINSERT INTO nowhere VALUES (1);\nCREATE TABLE b (y INTEGER);\n");
  WriteFile("ok.sql", "CREATE TABLE c (z INTEGER);\n");
  // dest_sql beats sql; a failing statement stops the script.
  EXPECT_EQ(Run({"sql=ok.sql", "dest_sql=fail.sql", "sqlite_database=db.sqlite", "logfile=run.log"}), 1);
  const std::string log = ReadFile("run.log");
  EXPECT_TRUE(HasText(log, "[info]\tstart execute sql.")) << log;
  EXPECT_TRUE(HasText(log, "[error]\texception: ")) << log;
  EXPECT_TRUE(HasText(log, "[info]\tend execute sql.")) << log;
  // Only a is left, which shows that statements before the failing one are kept.
  EXPECT_EQ(Query("db.sqlite", "SELECT name FROM sqlite_master WHERE name IN ('a','b','c') ORDER BY name"), "a");
  // A session beats every SQL option.
  EXPECT_EQ(Run({"session=a.jif", "dest_sql=ok.sql", "sqlite_database=db.sqlite"}), 0);
  EXPECT_EQ(Query("db.sqlite", "SELECT count(*) FROM sqlite_master WHERE name = 'c'"), "0");
  // source_sql alone is refused with exit 1 and its own message.
  EXPECT_EQ(Run({"source_sql=ok.sql", "sqlite_database=db.sqlite", "logfile=src.log"}), 1);
  EXPECT_TRUE(HasText(ReadFile("src.log"), "can not execute sql file, check your parameter sql/source_sql/dest_sql."));
  EXPECT_EQ(Run({"sql=ok.sql", "sqlite_database=db.sqlite"}), 0);
  EXPECT_EQ(Query("db.sqlite", "SELECT count(*) FROM sqlite_master WHERE name = 'c'"), "1");
}

TEST_F(CmdLineTest, MissingSessionFileFails) {
  EXPECT_EQ(Run({"session=nope.jif", "sqlite_database=db.sqlite", "logfile=run.log"}), 1);
  EXPECT_TRUE(HasText(ReadFile("run.log"), "session file: nope.jif not exists."));
}

TEST_F(CmdLineTest, BatchScriptReplaysTheSessionWithItsStoredLogon) {
  // This test builds the batch files in its own process through TLogonBatchOptions, with an Sqlite
  // logon option.
  RegisterSqliteClasses();
  TSqliteDBLogonOption logon;
  logon.Database = Path("db.sqlite");
  // Creates a folder with single quotes in its name, through a placeholder file, so the script and
  // log paths go through shell quoting.
  WriteFile("dir with 'quote'/keep", "");
  TLogonBatchOptions options;
  options.Executable = FERROLUNE_EXE;
  options.DestLogonOption = &logon;
  options.SessionFile = Path("a.jif");
  options.LogFile = Path("dir with 'quote'/run.log");
  options.BatchFile = Path("dir with 'quote'/replay.sh");
  ASSERT_TRUE(options.Validate()) << options.Message;
  // Writes the logon into a.jif as [TargetDB] and writes the batch script, which must come out
  // executable.
  options.CreateFiles();
  EXPECT_TRUE(HasText(ReadFile("a.jif"), "[TargetDB]"));
  struct stat st {};
  ASSERT_EQ(stat(options.BatchFile.c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IXUSR);
  // '\'' closes the quote, adds an escaped quote and reopens it, so sh receives the path with its
  // quotes. The script loads 2 rows with no database named on this command line.
  EXPECT_EQ(Shell("sh 'dir with '\\''quote'\\''/replay.sh'"), 0);
  EXPECT_EQ(Rows(), "2");
  EXPECT_TRUE(HasText(ReadFile("dir with 'quote'/run.log"), "End Convert"));

  // With only a session named, validation fails and the message asks for the log file.
  TLogonBatchOptions empty;
  empty.SessionFile = "x.jif";
  EXPECT_FALSE(empty.Validate());
  EXPECT_EQ(empty.Message, "Please enter log file name.");
}

TEST_F(CmdLineTest, HelpAndVersionPrintWithoutLoggingOn) {
  const std::string exe = std::string("'") + FERROLUNE_EXE + "'";
  for (const char* option : {"--help", "-h"}) {
    // Exit 0 with no session and no database given.
    ASSERT_EQ(Shell(exe + " " + option + " > out.txt"), 0);
    const std::string out = ReadFile("out.txt");
    EXPECT_TRUE(HasText(out, "session=")) << out;
    EXPECT_TRUE(HasText(out, "Exit status")) << out;
  }
  ASSERT_EQ(Shell(exe + " --version > out.txt"), 0);
  EXPECT_TRUE(HasText(ReadFile("out.txt"), "Ferrolune ")) << ReadFile("out.txt");
}

// What a user sees of a failing job: its error lines without the time
// stamp, and the exit status. The log file holds the same lines.
TEST_F(CmdLineTest, FailuresArePrintedOnStandardError) {
  WriteSession("gone.jif", {{"SourceFile", Path("gone.json")}, {"DestFields", "id*INTEGER**"}});
  // Appended to errors about the arguments themselves, pointing to the help.
  const std::string help = " See \"ferrolune --help\".\n";
  struct TCase {
    std::vector<std::string> Args;
    std::string Printed;
  };
  // In the first case no database is given, yet the missing session is the error reported.
  const TCase cases[] = {
      {{"session=missing.jif", "logfile=run.log"}, "[error]\tsession file: missing.jif not exists.\n"},
      {{"session=missing.jif", "sqlite_database=db.sqlite", "logfile=run.log"},
       "[error]\tsession file: missing.jif not exists.\n"},
      {{"session=gone.jif", "sqlite_database=db.sqlite", "logfile=run.log"},
       "[error]\tCan not find file: " + Path("gone.json") + "\n"},
      {{"sqlite_database=db.sqlite", "logfile=run.log"},
       "[error]\tNothing to run: give source=JSON, session=FILE, workspace=FILE, dest_sql=FILE, sql=FILE or "
       "source_sql=FILE." +
           help},
      {{"session=", "sqlite_database=db.sqlite", "logfile=run.log"},
       "[error]\tOption \"session\" has no value." + help},
      {{"in.json", "logfile=run.log"}, "[error]\tArgument \"in.json\" is not an option of the form name=value." + help},
      {{"sesion=a.jif", "sqlite_database=db.sqlite", "logfile=run.log"},
       "[error]\tUnknown option \"sesion\" in \"sesion=a.jif\"." + help},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Args[0]);
    std::filesystem::remove(Path("run.log"));
    std::string err;
    EXPECT_EQ(RunPrinting(c.Args, err), 1);
    EXPECT_EQ(err, c.Printed);
    // The same line, time-stamped, in the log.
    const std::string line = c.Printed.substr(0, c.Printed.find('\n'));
    EXPECT_TRUE(HasText(ReadFile("run.log"), "] " + line + "\r\n")) << ReadFile("run.log");
  }
  EXPECT_EQ(Rows(), "0");
}

// A single file the window does not open, or a single option, is a job as before.
TEST_F(CmdLineTest, ASingleArgumentThatIsNoSessionOrJsonPathRunsTheJob) {
  const std::string help = " See \"ferrolune --help\".\n";
  std::string err, out;
  // A lone argument that is not of the form name=value fails with exit 1 like any other bad
  // argument.
  EXPECT_EQ(RunPrinting({"notes.txt"}, err, out), 1);
  EXPECT_EQ(err, "[error]\tArgument \"notes.txt\" is not an option of the form name=value." + help);
  EXPECT_EQ(RunPrinting({"sesion=a.jif"}, err, out), 1);
  EXPECT_EQ(err, "[error]\tUnknown option \"sesion\" in \"sesion=a.jif\"." + help);
  EXPECT_EQ(out, "");
}

TEST_F(CmdLineTest, ACleanRunPrintsNothing) {
  std::string err, out;
  EXPECT_EQ(RunPrinting({"session=a.jif", "sqlite_database=db.sqlite", "logfile=run.log"}, err, out), 0);
  EXPECT_EQ(err, "");
  EXPECT_EQ(out, "");
  EXPECT_EQ(Rows(), "2");
}

TEST_F(CmdLineTest, RejectedRowsEndWithASummaryLine) {
  // "x" cannot go into the INTEGER column, so row 2 is rejected. The result is exit 2, ids 1 and 3
  // written, and the record kept in in_bad.txt, named after the source.
  WriteFile("in.json", R"([{"id":1},{"id":"x"},{"id":3}])");
  std::string err;
  EXPECT_EQ(RunPrinting({"session=a.jif", "sqlite_database=db.sqlite", "logfile=run.log"}, err), 2);
  EXPECT_EQ(Rows(), "2");
  ASSERT_TRUE(Exists("in_bad.txt"));
  // Error lines first (the row, the bad file), the summary last.
  EXPECT_TRUE(HasText(err, "[error]\tSet Value Error, at  Row 2, Col: 0 [id], Value: x\n")) << err;
  EXPECT_TRUE(HasText(err, "Please see the Bad File: " + Path("in_bad.txt"))) << err;
  const std::string summary =
      "[warn]\tSummary: 3 records read, 2 rows written, 1 rejected (bad file: " + Path("in_bad.txt") +
      "), 0 not loaded. Completed.\n";
  // Checked first because a shorter err would make the substr start past the end, and substr
  // throws then.
  ASSERT_GE(err.size(), summary.size());
  EXPECT_EQ(err.substr(err.size() - summary.size()), summary) << err;
  // The log holds the same summary, ending in CRLF where standard error has "\n".
  EXPECT_TRUE(HasText(ReadFile("run.log"), summary.substr(0, summary.size() - 1) + "\r\n"));
}

TEST_F(CmdLineTest, ALogFileThatCannotBeWrittenIsReportedAndTheJobRuns) {
  std::string err;
  // With a missing folder the log cannot open, but the job still loads and exits 0.
  EXPECT_EQ(RunPrinting({"session=a.jif", "sqlite_database=db.sqlite", "logfile=no-folder/run.log"}, err), 0);
  EXPECT_EQ(err,
            "[error]\tCannot open log file \"no-folder/run.log\": No such file or directory. "
            "The job runs without it.\n");
  EXPECT_EQ(Rows(), "2");
  // A full disk: said once for the whole job, which still runs.
  if (!std::filesystem::exists("/dev/full")) return;
  // /dev/full opens but fails every write. The message comes once, and this second load brings t
  // to 4 rows.
  EXPECT_EQ(RunPrinting({"session=a.jif", "sqlite_database=db.sqlite", "logfile=/dev/full"}, err), 0);
  EXPECT_EQ(err, "[error]\tI/O error: cannot write \"/dev/full\" - logging to this file stopped.\n");
  EXPECT_EQ(Rows(), "4");
}

// A server that takes the connection and never answers: the download ends
// after the stall time set in config.ini, names the URL and leaves nothing.
TEST_F(CmdLineTest, ASilentServerEndsInTheConfiguredTime) {
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  // Zeroed, so the port is 0 and bind takes any free port, which getsockname reads back.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(listener, 8), 0);  // the kernel accepts; nobody answers
  socklen_t len = sizeof addr;
  getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
  const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/data.json";
  // Connection limit 2 seconds, stall limit 1; the session downloads the URL into dl/data.json.
  WriteFile("home/.config/Ferrolune/config.ini", "[Download]\r\nConnectTimeout=2\r\nStallTimeout=1\r\n");
  WriteSession("url.jif", {{"SourceFile", Path("dl/data.json")},
                           {"SourceUrl", url},
                           {"SourceStoreType", "Url"},
                           {"DestFields", "id*INTEGER**"}});
  std::filesystem::create_directories(dir_ / "dl");

  const auto start = std::chrono::steady_clock::now();
  std::string err;
  EXPECT_EQ(RunPrinting({"session=url.jif", "sqlite_database=db.sqlite"}, err), 1);
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Well under 20 seconds; a download with no limit would hang here instead.
  EXPECT_LT(seconds, 20.0);
  EXPECT_EQ(err, "[error]\tDownload exception: No data from " + url +
                     " for 1 seconds (config.ini [Download] StallTimeout).\n");
  EXPECT_TRUE(std::filesystem::is_empty(dir_ / "dl"));  // no partial file
  EXPECT_EQ(Rows(), "0");

  // A setting that is no number refuses the download instead of waiting forever.
  WriteFile("home/.config/Ferrolune/config.ini", "[Download]\r\nStallTimeout=soon\r\n");
  // Same session, with a text for StallTimeout: exit 1 and a message giving the file, section, key
  // and allowed range.
  EXPECT_EQ(RunPrinting({"session=url.jif", "sqlite_database=db.sqlite"}, err), 1);
  EXPECT_EQ(err, "[error]\tDownload exception: Invalid value in \"" + Path("home/.config/Ferrolune/config.ini") +
                     "\", section [Download], key \"StallTimeout\": \"soon\". Allowed values: an integer "
                     "from 1 to 86400.\n");
  close(listener);
}

// A value that is present but not allowed fails the session before a row is
// written; the message names the file, section, key, value and what is allowed.
TEST_F(CmdLineTest, InvalidSessionValuesAreRefused) {
  // Texts of allowed values shared by several cases.
  const std::string loadTypes = "\"0\" (Append), \"1\" (Replace), \"2\" (Update), \"3\" (Upsert)";
  const std::string bools = "\"0\" (no), \"1\" (yes)";
  struct TCase {
    const char* Key;
    const char* Value;
    std::string Allowed;
  };
  // Each case puts one key of [Load] out of its range or gives it the wrong kind of value. The
  // message pattern is the same for all.
  const TCase cases[] = {
      {"LoadType", "7", loadTypes},
      {"LoadType", "-1", loadTypes},
      {"LoadType", "upsert", loadTypes},
      {"ErrorsToAllow", "abc", "an integer of at least 0"},
      {"ErrorsToAllow", "-5", "an integer of at least 0"},
      {"SkipRows", "-1", "an integer of at least 0"},
      {"Sublevel", "11", "an integer from 1 to 10"},
      {"ArrayDataMode", "Flat", "\"Use First Item\", \"Flat Array Items\", \"Child Tables\""},
      {"SaveToSql", "yes", bools},
      {"SqlToSqlEncoding", "latin1", "\"ANSI\", \"UTF-8\", \"UTF-8 + BOM\", \"Unicode\""},
      {"Columns", "1|a", "column numbers of at least 1 joined by \"|\""},
      {"ConvertType", "JsonToText", "\"JsonSetToTable\", \"JsonToTable\""},
      {"SourceType", "JsonSet", "\"Json\""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Key) + "=" + c.Value);
    // The session keeps in.json and id, so only the named key is wrong.
    WriteSession("bad.jif", {{"SourceFile", Path("in.json")}, {"DestFields", "id*INTEGER**"}, {c.Key, c.Value}});
    std::string err;
    EXPECT_EQ(RunPrinting({"session=bad.jif", "sqlite_database=db.sqlite"}, err), 1);
    EXPECT_EQ(err, "[error]\tInvalid value in \"" + Path("bad.jif") + "\", section [Load], key \"" + c.Key + "\": \"" +
                       c.Value + "\". Allowed values: " + c.Allowed + ".\n");
    EXPECT_EQ(Rows(), "0");
  }
  // Without a ConvertType the extension names the type, and the halves must still fit it.
  WriteSession("bad.jif", {{"SourceFile", Path("in.json")}, {"ConvertType", ""}, {"SourceType", "JsonSet"}});
  std::string err;
  // With ConvertType empty, the .jif extension decides the type, and SourceType JsonSet still does
  // not fit it.
  EXPECT_EQ(RunPrinting({"session=bad.jif", "sqlite_database=db.sqlite"}, err), 1);
  EXPECT_EQ(err, "[error]\tInvalid value in \"" + Path("bad.jif") +
                     "\", section [Load], key \"SourceType\": \"JsonSet\". Allowed values: \"Json\".\n");
  // The stored logon is checked the same way.
  WriteSession("logon.jif", {{"SourceFile", Path("in.json")}, {"DestFields", "id*INTEGER**"}},
               "[TargetDB]\r\nDBType=Sqlite\r\nUseUnicode=maybe\r\nDatabase=" + Path("db.sqlite") + "\r\n");
  // A value in [TargetDB] is checked like one in [Load]: exit 1 and a message naming that section.
  EXPECT_EQ(RunPrinting({"session=logon.jif"}, err), 1);
  EXPECT_EQ(err, "[error]\tInvalid value in \"" + Path("logon.jif") +
                     "\", section [TargetDB], key \"UseUnicode\": \"maybe\". Allowed values: \"True\", \"False\".\n");
  // A session without a source says so instead of naming an empty file.
  WriteSession("nosource.jif", {{"DestFields", "id*INTEGER**"}});
  EXPECT_EQ(RunPrinting({"session=nosource.jif", "sqlite_database=db.sqlite"}, err), 1);
  EXPECT_EQ(err, "[error]\tCan not find file: no source file is named (key \"SourceFile\" of the session is empty).\n");
  // Empty, garbage and binary files are no sessions, and say so by name.
  for (const std::string& text : {std::string(), std::string("garbage\n"), std::string("\x01\xff\x00\x02", 4)}) {
    WriteFile("junk.jif", text);
    EXPECT_EQ(RunPrinting({"session=junk.jif", "sqlite_database=db.sqlite"}, err), 1);
    EXPECT_EQ(err, "[error]\tSession file \"junk.jif\" holds no section [Load]: it is empty or not a session file.\n");
  }
  EXPECT_EQ(Rows(), "0");
}

// Without "ConvertType" the extension types the session, and its keys are
// still read from its own section (not silently taken as defaults).
TEST_F(CmdLineTest, ASessionWithoutConvertTypeIsTypedByItsExtension) {
  // ConvertType is present but empty. The run loads 2 rows and prints nothing.
  WriteSession("typed.jif", {{"SourceFile", Path("in.json")}, {"DestFields", "id*INTEGER**"}, {"ConvertType", ""}});
  std::string err;
  EXPECT_EQ(RunPrinting({"session=typed.jif", "sqlite_database=db.sqlite"}, err), 0);
  EXPECT_EQ(err, "");
  EXPECT_EQ(Rows(), "2");
}
