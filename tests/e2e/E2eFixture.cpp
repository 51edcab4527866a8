/*
 * Gives each end-to-end test a private temporary folder with its own home directory, helpers to
 * write and read files there, and ways to run the ferrolune executable inside it. Sessions are
 * built as text with a fixed key order and written into the folder. Each run forks, changes into
 * the folder, points HOME and the XDG variables at its home subfolder and execs the program. Exec
 * and Query open SQLite files of the same folder to set up tables before a run and check the
 * results after it. SetUp must run before any helper, since every path hangs off dir_.
 */
#include "E2eFixture.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

// The folder name takes a random number so repeated or parallel runs do not share files; home is
// created up front because every child points HOME at it.
void E2eTest::SetUp() {
  std::random_device rd;
  dir_ = fs::temp_directory_path() / ("ferrolune-e2e-" + std::to_string(rd()));
  fs::create_directories(dir_ / "home");
}

void E2eTest::TearDown() {
  // A failed test keeps its folder, logs and database for inspection; only passing tests clean up.
  if (!HasFailure()) fs::remove_all(dir_);
}

void E2eTest::WriteFile(const std::string& name, const std::string& text) const {
  // Creates missing parent folders, so names like "data/in.json" or "in/a.json" need no separate
  // mkdir; the file is truncated and written in binary so CRLF and BOM bytes pass unchanged.
  fs::create_directories((dir_ / name).parent_path());
  std::ofstream out(dir_ / name, std::ios::binary);
  out << text;
}

std::string E2eTest::ReadFile(const std::string& name) const {
  // A missing file yields an empty string rather than an error, which callers rely on when a run
  // wrote no bad file.
  std::ifstream in(dir_ / name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool E2eTest::Exists(const std::string& name) const { return fs::exists(dir_ / name); }

std::string E2eTest::SessionText(const std::map<std::string, std::string>& keys, const std::string& extraSections) {
  // Defaults in the order the session text lists them; a pair's value is replaced when keys holds
  // that key.
  std::vector<std::pair<std::string, std::string>> ordered = {{"ConvertType", "JsonToTable"},
                                                              {"SourceType", "Json"},
                                                              {"DestType", "Table"},
                                                              {"SourceStoreType", "File"},
                                                              {"Columns", ""},
                                                              {"SelectedColumnNames", ""},
                                                              {"MapColumns", "0"},
                                                              {"SourceFile", ""},
                                                              {"SourceUrl", ""},
                                                              {"DataItem", "[]"},
                                                              {"Sublevel", "1"},
                                                              {"RecordOn", ""},
                                                              {"ArrayDataMode", "Use First Item"},
                                                              {"DestSchema", ""},
                                                              {"DestTable", "t"},
                                                              {"LoadType", "0"},
                                                              {"SaveToSql", "0"},
                                                              {"SaveToSqlFile", ""},
                                                              {"SqlToSqlEncoding", "UTF-8"},
                                                              {"DestFields", ""},
                                                              {"LoadRowsType", ""},
                                                              {"LoadRows", "0"},
                                                              {"SkipRows", "0"},
                                                              {"ErrorsToAllow", "50"},
                                                              {"LogFile", ""}};
  // Keys found among the defaults are erased from rest, so what is left are extra keys, appended
  // after LogFile in the map's sorted order: {"SourceFile","x"} and {"UpdateKey","id"} give
  // SourceFile=x in its usual slot and UpdateKey=id as the last line of [Load].
  std::map<std::string, std::string> rest = keys;
  // Every line, including the header, ends in CRLF.
  std::string text = "[Load]\r\n";
  for (auto& [key, value] : ordered) {
    auto it = rest.find(key);
    if (it != rest.end()) {
      value = it->second;
      rest.erase(it);
    }
    text += key + "=" + value + "\r\n";
  }
  for (const auto& [key, value] : rest) text += key + "=" + value + "\r\n";
  // extraSections is appended as given, so it must bring its own section headers and line endings.
  return text + extraSections;
}

void E2eTest::WriteSession(const std::string& name, const std::map<std::string, std::string>& keys,
                           const std::string& extraSections) const {
  WriteFile(name, SessionText(keys, extraSections));
}

void E2eTest::WriteFolderSession(const std::string& filter, std::map<std::string, std::string> keys) const {
  // insert leaves keys already present untouched, so the caller's keys override these folder
  // defaults; DataFolder is the absolute path of the test folder's "in".
  keys.insert({{"ConvertType", "JsonSetToTable"},
               {"SourceType", "JsonSet"},
               {"SourceStoreType", ""},
               {"DataFolder", Path("in")},
               {"Filter", filter},
               {"DestFields", "id*INTEGER**"}});
  WriteSession("s.jin", keys);
}

int E2eTest::Run(const std::vector<std::string>& args) const { return Spawn(args, false); }

int E2eTest::RunPrinting(const std::vector<std::string>& args, std::string& err, std::string& out) const {
  // With capture on, the child writes to stderr.txt and stdout.txt in the test folder, which are
  // read back once it has exited.
  const int status = Spawn(args, true);
  err = ReadFile("stderr.txt");
  out = ReadFile("stdout.txt");
  return status;
}

int E2eTest::Spawn(const std::vector<std::string>& args, bool capture) const {
  const pid_t pid = StartChild(args, capture, {});
  int status = 0;
  // Blocks until the child ends; a child ended by a signal gives -1 here, unlike Wait.
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

pid_t E2eTest::Start(const std::vector<std::string>& args, const std::map<std::string, std::string>& env) const {
  return StartChild(args, true, env);
}

int E2eTest::Wait(pid_t pid) {
  int status = 0;
  // A pid that is not a child of this process, or one already reaped, makes waitpid fail and gives
  // -1.
  if (waitpid(pid, &status, 0) != pid) return -1;
  // Follows the shell convention: a run ended by SIGTERM (15) gives 143.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

pid_t E2eTest::StartChild(const std::vector<std::string>& args, bool capture,
                          const std::map<std::string, std::string>& env) const {
  const pid_t pid = fork();
  if (pid == 0) {
    if (capture) {
      // The files are opened by absolute path, so the chdir below does not affect them, and
      // truncated so each run's output stands alone.
      const int errFd = open(Path("stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int outFd = open(Path("stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      // Exit status 127 in the parent means the child could not redirect its output, change folder
      // or exec the program.
      if (errFd < 0 || outFd < 0 || dup2(errFd, 2) < 0 || dup2(outFd, 1) < 0) _exit(127);
    }
    // Relative arguments such as session=s.jif and sqlite_database=db.sqlite resolve against the
    // test folder.
    if (chdir(dir_.c_str()) != 0) _exit(127);
    // A test run started in the background inherits an ignored SIGINT,
    // which the program rightly keeps ignored: the child starts as a job
    // started from a terminal does.
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    // Per-user settings and documents land under the test's home folder; env is applied
    // afterwards, so it can override these variables too.
    setenv("HOME", (dir_ / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir_ / "home" / ".config").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (dir_ / "home" / "Documents").c_str(), 1);
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv;
    // argv[0] is the executable path itself, followed by the test's arguments and the terminating
    // null that execv needs.
    argv.push_back(const_cast<char*>(FERROLUNE_EXE));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(FERROLUNE_EXE, argv.data());
    _exit(127);
  }
  return pid;
}

int E2eTest::Shell(const std::string& command) const {
  // Paths go in single quotes so spaces survive; only HOME and XDG_CONFIG_HOME are set, and
  // command reaches the shell unquoted.
  const std::string line = "cd '" + dir_.string() + "' && HOME='" + (dir_ / "home").string() + "' XDG_CONFIG_HOME='" +
                           (dir_ / "home" / ".config").string() + "' " + command;
  const int status = std::system(line.c_str());
  // std::system returns a wait status, decoded as in Spawn: a command ended by a signal gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void E2eTest::Exec(const std::string& db, const std::string& sql) const {
  sqlite3* handle = nullptr;
  // sqlite3_open creates the database file when it is missing; a failing ASSERT returns from Exec
  // only, so the calling test keeps running with the failure recorded.
  ASSERT_EQ(sqlite3_open(Path(db).c_str(), &handle), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, &error);
  // The message is copied before sqlite3_free releases it, and the handle is closed before the
  // final assertion can return.
  const std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(handle);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

std::string E2eTest::Query(const std::string& db, const std::string& sql) const {
  sqlite3* handle = nullptr;
  // Read-only opening fails on a missing file instead of creating it, which shows as "<cannot
  // open>"; the handle is still closed because SQLite may allocate one on failure.
  if (sqlite3_open_v2(Path(db).c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(handle);
    return "<cannot open>";
  }
  sqlite3_stmt* stmt = nullptr;
  std::string result;
  // Only the first statement of sql is prepared and run.
  if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    result = std::string("<error: ") + sqlite3_errmsg(handle) + ">";
  } else {
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      // No rows give an empty string; two rows of (1, NULL) give "1|NULL\n1|NULL".
      if (!result.empty()) result += "\n";
      for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
        if (i) result += "|";
        const unsigned char* text = sqlite3_column_text(stmt, i);
        result += text ? reinterpret_cast<const char*>(text) : "NULL";
      }
    }
  }
  // sqlite3_finalize accepts a null statement, so this also runs after a failed prepare.
  sqlite3_finalize(stmt);
  sqlite3_close(handle);
  return result;
}
