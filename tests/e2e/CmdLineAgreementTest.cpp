// The unattended job where it meets the user's environment: the locale's
// month names and AM/PM words, logons to missing files, folder filters,
// quoted arguments, whole documents in the system code page and the
// recent-session list.
#include <cstdlib>
#include <filesystem>

#include "E2eFixture.h"

namespace fs = std::filesystem;

namespace {
// True when part occurs anywhere in text; an empty part always matches.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Wraps a value in single quotes so the shell passes spaces and double quotes through as they are.
std::string Quote(const std::string& s) { return "'" + s + "'"; }
}  // namespace

class CmdLineAgreementTest : public E2eTest {
 protected:
  // Compiles a locale such as "de_DE.UTF-8" into LocPath(); false when that
  // is impossible here (no locale sources).
  bool CompileLocale(const std::string& name) const {
    // "de_DE.ISO-8859-1" splits into the source "de_DE" and the charmap "ISO-8859-1". The compiled
    // folder keeps the full name, which LC_ALL then names.
    const std::string source = name.substr(0, name.find('.'));
    const std::string charmap = name.substr(name.find('.') + 1);
    const fs::path out = fs::path(LocPath()) / name;
    // An LC_TIME file from an earlier compile is reused, so each locale is compiled at most once
    // per folder.
    if (fs::exists(out / "LC_TIME")) return true;
    fs::create_directories(LocPath());
    // -c makes localedef write its output even when it warns.
    const std::string compile =
        "localedef -c -i " + source + " -f " + charmap + " " + Quote(out.string()) + " >/dev/null 2>&1";
    [[maybe_unused]] const int status = std::system(compile.c_str());
    // localedef warns (status 1) about harmless details; the compiled files tell.
    return fs::exists(out / "LC_TIME");
  }
  std::string LocPath() const { return Path("locales"); }

  // Runs ferrolune through the shell with extra environment settings.
  int RunIn(const std::string& env, const std::vector<std::string>& args) const {
    // env sets the variables for this one command only, so the test process keeps its own locale.
    std::string line = "env " + env + " " + Quote(FERROLUNE_EXE);
    for (const std::string& a : args) line += " " + Quote(a);
    return Shell(line);
  }
  void UseCodePage(const std::string& codePage) const {
    // The code page goes under AnsiCodePage in section [Platform] of config.ini in the test's home
    // folder.
    WriteFile("home/.config/Ferrolune/config.ini", "[Platform]\r\nAnsiCodePage=" + codePage + "\r\n");
  }
};

TEST_F(CmdLineAgreementTest, DatesFollowTheUsersLocaleAndNumbersKeepTheDot) {
  struct Case {
    const char* locale;
    const char* value;
    const char* format;
    const char* expected;
  };
  // The two zh_CN cases differ only in the word before the hour. One turns 1:02 into 13:02, the
  // other turns 12:02 into 00:02, as a 12-hour clock reads.
  const Case cases[] = {
      {"de_DE.UTF-8", "5 Mär 2019", "dd mon yyyy", "2019-3-5"},
      // The locale's words come in its own codeset.
      {"de_DE.ISO-8859-1", "5 Mär 2019", "dd mon yyyy", "2019-3-5"},
      {"zh_CN.UTF-8", "2019-05-01 下午 1:02:03", "yyyy-mm-dd AM hh:mi:ss", "2019-05-01 13:02:03"},
      {"zh_CN.UTF-8", "2019-05-01 上午 12:02:03", "yyyy-mm-dd AM hh:mi:ss", "2019-05-01 00:02:03"},
      // A month word that names no month leaves the value as it is.
      {"C", "5 Mär 2019", "dd mon yyyy", "5 Mär 2019"},
      {"de_DE.UTF-8", "5 Mrz 2019", "dd mon yyyy", "5 Mrz 2019"},
  };
  std::string skipped;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.value);
    // "C" needs no compiling. Locales that localedef cannot build are collected, and the remaining
    // cases still run.
    if (std::string(c.locale) != "C" && !CompileLocale(c.locale)) {
      skipped += std::string(" ") + c.locale;
      continue;
    }
    // n is the text "1.5". Under a locale whose decimal mark is a comma, it must still load as the
    // real 1.5.
    WriteFile("in.json", std::string(R"([{"d": ")") + c.value + R"(", "n": "1.5"}])");
    Exec("db.sqlite", "DROP TABLE IF EXISTS t; CREATE TABLE t (d DATETIME, n REAL)");
    // DestFields entries read name*TYPE*format*, joined with "|", so d is parsed with the case's
    // format.
    WriteSession("s.jif", {{"SourceFile", Path("in.json")},
                           {"DestFields", std::string("d*DATETIME*") + c.format + "*|n*REAL**"}});
    const std::string env = "LOCPATH=" + Quote(LocPath()) + " LC_ALL=" + c.locale + " LANG=" + c.locale;
    EXPECT_EQ(RunIn(env, {"session=s.jif", "sqlite_database=db.sqlite", "logfile=run.log"}), 0) << ReadFile("run.log");
    EXPECT_EQ(Query("db.sqlite", "SELECT d, n, typeof(n) FROM t"), std::string(c.expected) + "|1.5|real");
  }
  // The skip comes only after the other cases ran, and it names every locale that could not be
  // built.
  if (!skipped.empty()) GTEST_SKIP() << "locales that could not be compiled with localedef:" << skipped;
}

TEST_F(CmdLineAgreementTest, ALogonNeverCreatesAMissingDatabaseFile) {
  WriteFile("in.json", R"([{"id":1}])");
  WriteFile("ok.sql", "CREATE TABLE c (z INTEGER);\n");
  WriteSession("cmd.jif", {{"SourceFile", Path("in.json")}, {"DestFields", "id*INTEGER**"}});
  WriteSession("ini.jif", {{"SourceFile", Path("in.json")}, {"DestFields", "id*INTEGER**"}},
               "[TargetDB]\r\nDBType=Sqlite\r\nDatabase=" + Path("missing.db") + "\r\n");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Each message names where the logon came from ("via cmd" or "via ini") and the database as
  // given: relative from the option, the full path from the session.
  const Case cases[] = {
      {{"session=cmd.jif", "sqlite_database=missing.db"}, "Can not via cmd login database missing.db. "},
      {{"session=ini.jif"}, "Can not via ini login database " + Path("missing.db") + ". "},
      {{"dest_sql=ok.sql", "sqlite_database=missing.db"}, "Can not via cmd login database missing.db. "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    std::vector<std::string> args = c.args;
    args.push_back("logfile=run.log");
    // Exit 1, and the database file must still not exist afterwards.
    EXPECT_EQ(Run(args), 1);
    EXPECT_FALSE(Exists("missing.db"));
    EXPECT_TRUE(Contains(ReadFile("run.log"), c.message)) << ReadFile("run.log");
  }
}

TEST_F(CmdLineAgreementTest, FolderFilterIgnoresCaseButTheExtensionDoesNot) {
  WriteFile("in/data1.json", R"([{"id":1}])");
  WriteFile("in/Data2.json", R"([{"id":2}])");
  WriteFile("in/DATA3.JSON", R"([{"id":3}])");
  WriteFile("in/other.json", R"([{"id":4}])");
  Exec("db.sqlite", "CREATE TABLE t (id INTEGER)");
  // Data*.json must match data1.json and Data2.json whatever the case. DATA3.JSON stays out
  // because its extension differs in case, and other.json because its name differs.
  WriteFolderSession("Data*.json");
  EXPECT_EQ(Run({"session=s.jin", "sqlite_database=db.sqlite", "logfile=run.log"}), 0) << ReadFile("run.log");
  EXPECT_EQ(Query("db.sqlite", "SELECT id FROM t ORDER BY id"), "1\n2");
}

TEST_F(CmdLineAgreementTest, DoubleQuotesAreRemovedFromArguments) {
  WriteFile("in.json", R"([{"id":1}])");
  WriteSession("s.jif", {{"SourceFile", Path("in.json")}, {"DestFields", "id*INTEGER**"}});
  // Quotes around the value, around the whole argument, and inside the value. " my db.sqlite "
  // loses its quotes and the spaces around it, and r"un.l"og becomes run.log, which the run must
  // write.
  const std::vector<std::vector<std::string>> cases = {
      {"session=\"s.jif\"", "sqlite_database=\"db.sqlite\"", "logfile=\"run.log\""},
      {"\"session=s.jif\"", "\"sqlite_database=" + Path("db.sqlite") + "\"", "logfile=run.log"},
      {"session=s.jif", "sqlite_database=\" my db.sqlite \"", "logfile=r\"un.l\"og"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args[1]);
    // Only the third case names the database with a space in it.
    const std::string db = Contains(args[1], "my db") ? "my db.sqlite" : "db.sqlite";
    Exec(db, "DROP TABLE IF EXISTS t; CREATE TABLE t (id INTEGER)");
    // run.log is removed so that End Convert must come from this case's run.
    fs::remove(Path("run.log"));
    EXPECT_EQ(Run(args), 0) << ReadFile("run.log");
    EXPECT_EQ(Query(db, "SELECT count(*) FROM t"), "1");
    EXPECT_TRUE(Contains(ReadFile("run.log"), "End Convert")) << ReadFile("run.log");
  }
}

TEST_F(CmdLineAgreementTest, WholeDocumentsAreDecodedLikeLineFiles) {
  struct Case {
    const char* name;
    const char* codePage;  // config.ini [Platform] AnsiCodePage, "" for the locale's
    std::string text;
    const char* expected;
  };
  // With CP1252 as the code page, the Latin-1 byte is converted in each source form: whole
  // document, JSON Lines and a document that needs repair. Input that is already UTF-8 passes
  // unchanged.
  const Case cases[] = {
      {"Latin-1 whole document", "CP1252", "[\n  {\"id\": 1, \"name\": \"caf\xE9\"}\n]\n", "caf\xC3\xA9"},
      {"Latin-1 JSON Lines", "CP1252", "{\"id\": 1, \"name\": \"caf\xE9\"}\n", "caf\xC3\xA9"},
      {"UTF-8 whole document", "CP1252", "[\n  {\"id\": 1, \"name\": \"caf\xC3\xA9\"}\n]\n", "caf\xC3\xA9"},
      {"Latin-1 document needing repair", "CP1252", "data([{\"id\": 1, \"name\": \"caf\xE9\"}])", "caf\xC3\xA9"},
      // With a UTF-8 code page, bytes that are not UTF-8 never reach the table.
      {"Latin-1 under UTF-8", "UTF-8", "[\n  {\"id\": 1, \"name\": \"caf\xE9\"}\n]\n", "caf\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseCodePage(c.codePage);
    WriteFile("in.json", c.text);
    Exec("db.sqlite", "DROP TABLE IF EXISTS t; CREATE TABLE t (id INTEGER, name TEXT)");
    WriteSession("s.jif", {{"SourceFile", Path("in.json")}, {"DestFields", "id*INTEGER**|name*TEXT**"}});
    EXPECT_EQ(Run({"session=s.jif", "sqlite_database=db.sqlite", "logfile=run.log"}), 0) << ReadFile("run.log");
    EXPECT_EQ(Query("db.sqlite", "SELECT id, name FROM t"), std::string("1|") + c.expected);
  }
}

TEST_F(CmdLineAgreementTest, RecentSessionListHoldsAbsolutePaths) {
  WriteFile("in.json", R"([{"id":1}])");
  Exec("db.sqlite", "CREATE TABLE t (id INTEGER)");
  WriteSession("jobs/s.jif", {{"SourceFile", Path("in.json")}, {"DestFields", "id*INTEGER**"}});
  // The two spellings name one file, so after both runs the list holds one absolute path under key
  // 1 and no key 2.
  for (const char* session : {"jobs/s.jif", "./jobs/../jobs/s.jif"}) {
    SCOPED_TRACE(session);
    ASSERT_EQ(Run({std::string("session=") + session, "sqlite_database=db.sqlite"}), 0);
    const std::string registry = ReadFile("home/.config/Ferrolune/registry.ini");
    EXPECT_TRUE(Contains(registry, "[Software\\Orvanto\\Ferrolune\\1To1SessionList]")) << registry;
    EXPECT_TRUE(Contains(registry, "1=" + Path("jobs/s.jif") + "\r\n")) << registry;
    EXPECT_FALSE(Contains(registry, "2=")) << registry;
  }
}
