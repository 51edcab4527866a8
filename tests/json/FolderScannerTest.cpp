/*
 * Tests folder scanning and the folder-choice options built on it, each test in a fresh temporary
 * directory of its own. The fixture names that directory from the process id and a static counter,
 * so tests in one process or in parallel processes never share a folder. Put writes a file and
 * creates any missing parent folders, and Full gives the path in the form the scanner reports it.
 * The tests check filter matching and order, which file counts as the first, saving and loading
 * options including the older Ext key, turning names relative or full, and moving files after a
 * conversion.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "infra/IniFile.h"
#include "infra/MyIniFile.h"
#include "json/FolderChoiceOptions.h"
#include "json/FolderScanner.h"

namespace fs = std::filesystem;

namespace {

class FolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    Dir = (fs::temp_directory_path() /
           ("ferrolune-folder-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
              .string();
    // A folder left by an earlier run with the same name is removed first, so no stale files are
    // scanned.
    fs::remove_all(Dir);
    fs::create_directories(Dir);
  }
  void TearDown() override {
    // The error_code overload reports a failed removal there instead of throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(Dir, ec);
  }
  void Put(const std::string& relative, const std::string& text = "{}") {
    fs::path p = fs::path(Dir) / relative;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  std::string Full(const std::string& relative) const { return Dir + "/" + relative; }

  std::string Dir;
};

TEST_F(FolderTest, ScanMatchesFilterAndOrdersFoldersBeforeSubfolders) {
  for (const char* name : {"a.json", "b.JSON", "c.jsonl", ".DS_Store", "x.DS_Store.json", "readme.txt", "noext",
                           "sub/y.json", "sub/deeper/z.json", "sub2/w.json"})
    Put(name);
  fs::create_directories(Dir + "/folder.json");  // a folder is never a file

  struct TCase {
    const char* Filter;
    bool Recursive;
    std::vector<std::string> Expected;
  };
  // The expected lists show that neither .DS_Store nor x.DS_Store.json is ever reported, and that
  // *.* also lists names without an extension, such as noext.
  const TCase cases[] = {
      {"*.json", false, {"a.json"}},
      {"*.dat", false, {}},
      {"*.*", false, {"a.json", "b.JSON", "c.jsonl", "noext", "readme.txt"}},
      {"*.json", true, {"a.json", "sub/y.json", "sub/deeper/z.json", "sub2/w.json"}},
      // The mask ignores case; the extension is then compared exactly.
      {"A*.json", false, {"a.json"}},
      {"*.JSON", false, {"b.JSON"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Filter) + (c.Recursive ? " recursive" : ""));
    TFolderScanner scanner;
    // The folder is given with its trailing separator; Full builds the expected paths the same
    // way.
    scanner.SetFolder(Dir + "/");
    scanner.SetFilter(c.Filter);
    scanner.SetRecursive(c.Recursive);
    scanner.Reset();
    scanner.Scan();
    std::vector<std::string> expected;
    for (auto& name : c.Expected) expected.push_back(Full(name));
    EXPECT_EQ(scanner.Files, expected);
    EXPECT_EQ(scanner.FileCount, static_cast<int>(expected.size()));
    // FirstFile is empty when nothing matches.
    EXPECT_EQ(scanner.FirstFile, expected.empty() ? "" : expected.front());
  }
}

TEST_F(FolderTest, EmptyFirstFileIsPassedOver) {
  // a.json is empty, so FirstFile moves on to b.json, while FileCount still counts both files.
  Put("a.json", "");
  Put("b.json", "[1]");
  TFolderScanner scanner;
  scanner.SetFolder(Dir + "/");
  scanner.SetFilter("*.json");
  scanner.Scan();
  EXPECT_EQ(scanner.FileCount, 2);
  EXPECT_EQ(scanner.FirstFile, Full("b.json"));
  // Reset clears the count, the first file and the list together.
  scanner.Reset();
  EXPECT_EQ(scanner.FileCount, 0);
  EXPECT_TRUE(scanner.FirstFile.empty());
  EXPECT_TRUE(scanner.Files.empty());
}

TEST_F(FolderTest, MissingFolderScansNothing) {
  TFolderScanner scanner;
  // A folder that does not exist gives a count of zero, even in a recursive scan, and the test
  // would fail if Scan threw.
  scanner.SetFolder(Dir + "/nowhere/");
  scanner.SetRecursive(true);
  scanner.Scan();
  EXPECT_EQ(scanner.FileCount, 0);
}

TEST_F(FolderTest, OptionsSaveLoadAndOlderExtKey) {
  Put("in/a.json");
  Put("in/sub/b.json");
  std::string session = Full("s.jin");
  TFolderChoiceOptions saved;
  saved.DataFolder = Full("in");
  saved.Filter = "*.json";
  saved.Recursive = true;
  saved.MoveFiles = true;
  saved.MoveToFolder = Full("done");
  saved.FileNameAsColumn = true;
  // Options are written under the section "Load" of the session file, and the same section name
  // must be given when loading.
  saved.SaveToFile(session, "Load");

  TFolderChoiceOptions loaded;
  loaded.LoadFromFile(session, "Load");
  EXPECT_TRUE(loaded.Equals(saved));
  EXPECT_TRUE(loaded.MoveFiles);
  EXPECT_EQ(loaded.MoveToFolder, Full("done"));
  EXPECT_TRUE(loaded.FileNameAsColumn);
  EXPECT_FALSE(loaded.WithoutFileExt);
  // Loading ends with a scan.
  EXPECT_EQ(loaded.ItemCount(), 2);
  // Item names are relative to DataFolder, and the folder's own file comes before the subfolder's.
  EXPECT_EQ(loaded.GetItemNames().front(), "a.json");
  EXPECT_EQ(loaded.GetItemNames().back(), "sub/b.json");

  struct TCase {
    const char* Ext;
    const char* Filter;
  };
  // Older session files carry Ext and an empty Filter: "json" loads as *.json, while "all" and a
  // missing Ext both load as *.*.
  for (const TCase& c : {TCase{"json", "*.json"}, TCase{"all", "*.*"}, TCase{nullptr, "*.*"}}) {
    // The same file is rewritten for every case, and Ext is deleted when the case has none, so no
    // value carries over from the case before.
    TIniFile ini(Full("old.jin"));
    ini.WriteString("Load", "DataFolder", Full("in"));
    ini.WriteString("Load", "Filter", "");
    if (c.Ext)
      ini.WriteString("Load", "Ext", c.Ext);
    else
      ini.DeleteKey("Load", "Ext");
    TFolderChoiceOptions old;
    old.LoadFromFile(Full("old.jin"), "Load");
    EXPECT_EQ(old.Filter, c.Filter) << (c.Ext ? c.Ext : "no Ext");
    // Keys the older file does not have load as false.
    EXPECT_FALSE(old.Recursive);
    EXPECT_FALSE(old.FileNameAsColumn);
  }
}

TEST_F(FolderTest, NamesRelativeAndFull) {
  Put("in/a.json");
  Put("in/sub/b.json");
  TFolderChoiceOptions options;
  options.DataFolder = Full("in");
  options.Recursive = true;
  options.Refresh();

  EXPECT_EQ(options.ToRelativeName(Full("in/sub/b.json")), "sub/b.json");
  // A name outside DataFolder is returned unchanged.
  EXPECT_EQ(options.ToRelativeName("/elsewhere/c.json"), "/elsewhere/c.json");
  EXPECT_EQ(options.ToFullName("sub/b.json"), Full("in/sub/b.json"));
  // A leading separator is still read as relative to DataFolder.
  EXPECT_EQ(options.ToFullName("/sub/b.json"), Full("in/sub/b.json"));
  EXPECT_EQ(options.ToFullName(Full("in/a.json")), Full("in/a.json"));
  // The display name is the relative name without its extension.
  EXPECT_EQ(options.ItemDisplayName(Full("in/sub/b.json")), "sub/b");
  // IndexOfItem finds an item by its relative or its full name.
  EXPECT_EQ(options.IndexOfItem("a.json"), options.IndexOfItem(Full("in/a.json")));
  EXPECT_GE(options.IndexOfItem("sub/b.json"), 0);
  EXPECT_EQ(options.IndexOfItem("zzz.json"), -1);
  EXPECT_EQ(options.GetItemName(options.IndexOfItem("sub/b.json")), Full("in/sub/b.json"));

  options.DataFolder = Full("in") + "/";  // a trailing separator is not doubled
  EXPECT_EQ(options.ToFullName("a.json"), Full("in/a.json"));
}

TEST_F(FolderTest, AfterConvertMovesWithoutReplacing) {
  Put("in/a.json", "new a");
  Put("in/b.json", "new b");
  Put("done/b.json", "older b");
  TFolderChoiceOptions options;
  options.DataFolder = Full("in");
  options.MoveToFolder = Full("done");
  options.Refresh();

  // MoveFiles is not set here, so this call leaves both files in place.
  options.AfterConvertAll({Full("in/a.json"), Full("in/b.json")});  // switch off: nothing moves
  EXPECT_TRUE(fs::exists(Full("in/a.json")));

  options.MoveFiles = true;
  // a.json moves; b.json already exists in the target folder.
  options.AfterConvertAll({Full("in/a.json"), Full("in/b.json")});
  EXPECT_FALSE(fs::exists(Full("in/a.json")));
  std::ifstream moved(Full("done/a.json"));
  std::string text;
  std::getline(moved, text);
  EXPECT_EQ(text, "new a");
  // The existing target wins; the source stays where it was.
  std::ifstream kept(Full("done/b.json"));
  std::getline(kept, text);
  EXPECT_EQ(text, "older b");
  EXPECT_TRUE(fs::exists(Full("in/b.json")));
}

}  // namespace
