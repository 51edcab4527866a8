/*
 * Checks the settings layer inside a throw-away home: TIniFile reading and writing, the longer
 * read limit of TMyIniFile, values loaded from the config ini, a registry store kept as an ini
 * file with sub keys as sections of their own, recently-used lists, folders derived from XDG
 * variables, code page conversion for log and ini files, and the path helpers. Each fixture test
 * starts with empty home and config folders, so TSettings::Load sees defaults until the test
 * writes a file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "TempHome.h"
#include "infra/AppFolders.h"
#include "infra/CodePage.h"
#include "infra/Exception.h"
#include "infra/FileUtil.h"
#include "infra/IniFile.h"
#include "infra/LogLine.h"
#include "infra/MyIniFile.h"
#include "infra/Registry.h"
#include "infra/Settings.h"
#include "infra/StrUtil.h"

namespace {

using SettingsTest = TempHomeTest;

TEST_F(SettingsTest, LongValuesRoundTripAndAreCutAtTheReadersLimit) {
  const std::string file = Path("session.jif");
  std::string fiveThousand;
  for (int i = 0; i < 1000; ++i) fiveThousand += "ab|é|";  // 5000 code points, 6000 bytes
  // Ten bytes longer than the 307200 that TMyIniFile returns.
  const std::string tooLong(307210, 'x');
  {
    // The writer lives only in this block, so both reads below happen after it is gone.
    TIniFile writer(file);
    writer.WriteString("Load", "FieldMap", fiveThousand);
    writer.WriteString("Load", "Huge", tooLong);
  }
  TMyIniFile reader(file);
  EXPECT_EQ(reader.ReadString("Load", "FieldMap", ""), fiveThousand);
  EXPECT_EQ(reader.ReadString("Load", "Huge", "").size(), 307200u);
  TIniFile base(file);
  // Plain TIniFile returns at most 2047 code points, and what it returns is the start of the
  // stored value.
  const std::string cut = base.ReadString("Load", "FieldMap", "");
  EXPECT_EQ(Utf8Length(cut), 2047u);
  EXPECT_EQ(fiveThousand.compare(0, cut.size(), cut), 0);
}

TEST_F(SettingsTest, ProfileStringSemantics) {
  const std::string file = Path("a.ini");
  WriteStringToFile(file,
                    "; comment kept\r\n[Load]\r\n  Name  =  \"quoted value\"  \r\nEmpty=\r\n"
                    "Num=0x1F\r\nBad=12abc\r\nneg=-7\r\n\r\n[Other]\nKeep=me\n");
  TIniFile ini(file);
  // Section and key names match without regard to case; spaces around the name and value and one
  // pair of double quotes around the value are stripped.
  EXPECT_EQ(ini.ReadString("LOAD", "name", "d"), "quoted value");
  EXPECT_EQ(ini.ReadString("load", "EMPTY", "d"), "");
  EXPECT_EQ(ini.ReadString("load", "missing", "d"), "d");
  EXPECT_EQ(ini.ReadString("nosection", "x", "d"), "d");
  // ReadInteger accepts a 0x prefix (0x1F is 31) and a sign, and returns the default for text with
  // trailing letters such as 12abc.
  EXPECT_EQ(ini.ReadInteger("Load", "Num", 0), 31);
  EXPECT_EQ(ini.ReadInteger("Load", "Bad", 5), 5);
  EXPECT_EQ(ini.ReadInteger("Load", "neg", 5), -7);
  // ReadBool reads the nonzero 31 as true.
  EXPECT_TRUE(ini.ReadBool("Load", "Num", false));
  EXPECT_TRUE(ini.SectionExists("other"));
  EXPECT_FALSE(ini.SectionExists("none"));
  // Key names come back in file order and with the case they were written in.
  EXPECT_EQ(ini.ReadSection("Load"), (std::vector<std::string>{"Name", "Empty", "Num", "Bad", "neg"}));

  // Rewriting a key replaces its whole line with the name as written here (NAME); a new key goes
  // after the section's last key, before its blank line; a new section goes at the end; the
  // LF-only lines of Other come back with CR LF; the comment line is kept.
  ini.WriteString("load", "NAME", "new");
  ini.WriteString("Load", "Added", "1");
  ini.WriteBool("New", "Flag", true);
  ini.DeleteKey("Load", "Bad");
  EXPECT_EQ(ReadFileToString(file),
            "; comment kept\r\n[Load]\r\nNAME=new\r\nEmpty=\r\nNum=0x1F\r\nneg=-7\r\nAdded=1\r\n\r\n"
            "[Other]\r\nKeep=me\r\n[New]\r\nFlag=1\r\n");
  // EraseSection matches Other without regard to case.
  ini.EraseSection("other");
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Load", "New"}));
  // Another writer changing the file at once, without changing its size, is
  // seen by the next read.
  TIniFile other(file);
  other.WriteString("Load", "Name", "NEW");
  EXPECT_EQ(ini.ReadString("Load", "Name", ""), "NEW");
}

// Reading and writing take the same lines as sections and keys, so a file
// that loads saves into one that loads the same.
TEST_F(SettingsTest, NamesAreReadAndWrittenByOneRule) {
  const std::string file = Path("names.ini");
  using namespace std::string_literals;
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> sections;
    std::string convertType;  // [Load] ConvertType as read
  } cases[] = {
      {"NUL bytes in a section name", "[Load\0\0\0]\r\nConvertType=A\r\n"s, {}, "none"},
      {"NUL byte in a key name", "[Load]\r\nConvert\0Type=A\r\nConvertType=B\r\n"s, {"Load"}, "B"},
      {"control characters around a line", "\x01[Load]\r\n\x02" "ConvertType=A\x03\r\n"s, {"Load"}, "A"},
      {"repeated key: the first", "[Load]\r\nConvertType=A\r\nconverttype=B\r\n"s, {"Load"}, "A"},
      {"repeated section: the first", "[Load]\r\nX=1\r\n[load]\r\nConvertType=B\r\n"s, {"Load"}, "none"},
      {"section line without ]", "[Load\r\nConvertType=A\r\n"s, {"Load"}, "A"},
  };
  // The s literals keep the NUL bytes in the texts, so each file holds the bytes its case names.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteStringToFile(file, c.text);
    TIniFile ini(file);
    EXPECT_EQ(ini.ReadSections(), c.sections);
    EXPECT_EQ(ini.ReadString("Load", "ConvertType", "none"), c.convertType);
    // A write changes what a read sees, and nothing else.
    ini.WriteString("Load", "ConvertType", "W");
    EXPECT_EQ(TIniFile(file).ReadString("Load", "ConvertType", ""), "W");
    ini.WriteString("Load", "ConvertType", c.convertType);
    EXPECT_EQ(TIniFile(file).ReadString("Load", "ConvertType", ""), c.convertType);
  }
  TIniFile ini(file);
  // Names holding a NUL or a line break make a write throw EError, while a read with such a name
  // returns the default.
  EXPECT_THROW(ini.WriteString("Lo\0ad"s, "Key", "v"), EError);
  EXPECT_THROW(ini.WriteString("Load", "K\ney", "v"), EError);
  EXPECT_EQ(ini.ReadString("Lo\0ad"s, "ConvertType", "none"), "none");
}

TEST_F(SettingsTest, ConfigIniDefaultsAndValues) {
  TSettings::Load();
  EXPECT_EQ(TSettings::DefaultFieldType(), "");
  EXPECT_FALSE(TSettings::NotCreateEmptyExportFile());
  EXPECT_TRUE(TSettings::ShowLaunch());

  WriteStringToFile(GetConfigIniPath(),
                    "[DBImport]\r\nDefaultFieldType=text\r\n[DBExport]\r\nNotCreateEmptyExportFile=2\r\n");
  TSettings::Load();
  EXPECT_EQ(TSettings::DefaultFieldType(), "text");
  EXPECT_TRUE(TSettings::NotCreateEmptyExportFile());

  // The setter writes only its own key: the DBExport value 2 stays in the file as it was.
  TSettings::SetDefaultFieldType("clob");
  EXPECT_EQ(TIniFile(GetConfigIniPath()).ReadString("DBExport", "NotCreateEmptyExportFile", ""), "2");
  TSettings::Load();
  EXPECT_EQ(TSettings::DefaultFieldType(), "clob");
}

TEST_F(SettingsTest, ShowLaunchAndReadRegStringCreatesTheValue) {
  // Load creates NotShowLaunch with an empty value when it is missing, and empty means the launch
  // is shown; SetShowLaunch(false) stores -1.
  EXPECT_FALSE(RegValueExists(kRegistryRoot, "NotShowLaunch"));
  TSettings::Load();
  EXPECT_TRUE(TSettings::ShowLaunch());
  std::string value = "unset";
  ASSERT_TRUE(ReadRegValue(kRegistryRoot, "NotShowLaunch", value));
  EXPECT_EQ(value, "");
  EXPECT_EQ(ReadFileToString(GetRegistryFilePath()), "[Software\\Orvanto\\Ferrolune]\r\nNotShowLaunch=\r\n");

  TSettings::SetShowLaunch(false);
  EXPECT_EQ(ReadRegString(kRegistryRoot, "NotShowLaunch"), "-1");
  TSettings::Load();
  EXPECT_FALSE(TSettings::ShowLaunch());
}

TEST_F(SettingsTest, SubKeysAreSectionsOfTheirOwn) {
  // Sub key paths may hold / and [ ] characters; each full path becomes its own section, and
  // GetRegSubKeyNames matches the parent without regard to case and lists the text after its
  // backslash.
  WriteRegString("Software\\Orvanto\\SqliteList\\/tmp/a.db", "Database", "/tmp/a.db");
  WriteRegString("Software\\Orvanto\\SqliteList\\/tmp/b.db", "Database", "/tmp/b.db");
  WriteRegString("Software\\Orvanto\\SqliteList\\/tmp/[x]/c.db", "Database", "/tmp/[x]/c.db");
  WriteRegString("Software\\Orvanto\\SqliteList", "LastServer", "/tmp/b.db");
  EXPECT_EQ(GetRegSubKeyNames("software\\orvanto\\sqlitelist"),
            (std::vector<std::string>{"/tmp/a.db", "/tmp/b.db", "/tmp/[x]/c.db"}));
  EXPECT_EQ(ReadRegString("Software\\Orvanto\\SqliteList\\/tmp/[x]/c.db", "Database"), "/tmp/[x]/c.db");
  // Deleting a sub key leaves the parent's own value LastServer in place.
  DeleteRegKey("Software\\Orvanto\\SqliteList\\/tmp/a.db");
  EXPECT_EQ(GetRegSubKeyNames("Software\\Orvanto\\SqliteList"),
            (std::vector<std::string>{"/tmp/b.db", "/tmp/[x]/c.db"}));
  EXPECT_EQ(ReadRegString("Software\\Orvanto\\SqliteList", "LastServer"), "/tmp/b.db");
}

TEST_F(SettingsTest, MruListOrderLimitAndNoDuplicates) {
  // A list keeps at most 10 entries with the newest first; adding an entry already present moves
  // it to the front instead of adding a copy.
  const std::string key = std::string(kRegistryRoot) + "\\1To1SessionList";
  for (int i = 1; i <= 11; ++i) AddToMruList(key, "/s/" + std::to_string(i) + ".jif");
  std::vector<std::string> list = ReadMruList(key);
  ASSERT_EQ(list.size(), 10u);
  EXPECT_EQ(list.front(), "/s/11.jif");
  EXPECT_EQ(list.back(), "/s/2.jif");  // the first one was pushed out
  AddToMruList(key, "/s/5.jif");
  list = ReadMruList(key);
  ASSERT_EQ(list.size(), 10u);
  EXPECT_EQ(list[0], "/s/5.jif");
  EXPECT_EQ(std::count(list.begin(), list.end(), "/s/5.jif"), 1);
  RemoveFromMruList(key, "/s/5.jif");
  EXPECT_EQ(ReadMruList(key).size(), 9u);
  // A list that was never written reads as empty.
  EXPECT_TRUE(ReadMruList(std::string(kRegistryRoot) + "\\NTo1SessionList").empty());
}

TEST_F(SettingsTest, UncreatableFolder) {
  // XDG_CONFIG_HOME now names a plain file, so the app folder beneath it cannot be created and
  // GetAppDataFolder throws.
  WriteStringToFile(Path("plainfile"), "x");
  setenv("XDG_CONFIG_HOME", Path("plainfile").c_str(), 1);
  try {
    GetAppDataFolder();
    FAIL() << "no exception";
  } catch (const EError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot create \"" + Path("plainfile") + "/Ferrolune\"");
  }
  // Reads of the store then give empty texts, writes do nothing, settings keep defaults.
  EXPECT_EQ(ReadRegString(kRegistryRoot, "NotShowLaunch"), "");
  EXPECT_NO_THROW(WriteRegString(kRegistryRoot, "X", "1"));
  EXPECT_NO_THROW(TSettings::Load());
  EXPECT_TRUE(TSettings::ShowLaunch());
}

TEST_F(SettingsTest, FoldersFollowXdgVariables) {
  // The app folder sits under the config home and exists after the call; documents default to
  // Documents under HOME, XDG_DOCUMENTS_DIR replaces that without its trailing slash, and without
  // XDG_CONFIG_HOME the config folder is .config under HOME.
  EXPECT_EQ(GetAppDataFolder(), Path("config") + "/Ferrolune");
  EXPECT_TRUE(DirectoryExists(GetAppDataFolder()));
  EXPECT_EQ(GetExceptionLogPath(), Path("config") + "/Ferrolune/exception.log");
  EXPECT_EQ(GetDocumentsFolder(), Path("home") + "/Documents");
  setenv("XDG_DOCUMENTS_DIR", "/docs/", 1);
  EXPECT_EQ(GetDocumentsFolder(), "/docs");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(GetUserConfigFolder(), Path("home") + "/.config");
}

TEST_F(SettingsTest, ConfiguredCodePageAppliesToLogAndIniFiles) {
  // A character the target code page cannot hold becomes '?', and an unknown code page name raises
  // EError.
  EXPECT_EQ(ConvertEncoding("\xCE\xA9"
                            "A\xC3\xA9",
                            "UTF-8", "ISO-8859-1"),
            "?A\xE9");
  EXPECT_EQ(ConvertEncoding("\xE9", "CP1252", "UTF-8"), "\xC3\xA9");
  EXPECT_THROW(ConvertEncoding("x", "NO-SUCH-CODEPAGE", "UTF-8"), EError);

  // ResetSystemCodePage picks up AnsiCodePage from the config ini; after that, log lines and
  // TIniFile writes go out in that code page and TMyIniFile turns them back into UTF-8 on read.
  WriteStringToFile(GetConfigIniPath(), "[Platform]\r\nAnsiCodePage=CP1252\r\n");
  ResetSystemCodePage();
  EXPECT_EQ(SystemCodePageName(), "CP1252");
  WriteLogLine(Path("cp.log"), "caf\xC3\xA9");
  const std::string log = ReadFileToString(Path("cp.log"));
  // Only the tail is compared, since the line starts with a time stamp.
  EXPECT_EQ(log.substr(log.size() - 6), "caf\xE9\r\n");

  TIniFile(Path("cp.ini")).WriteString("S", "K", "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(ReadFileToString(Path("cp.ini")), "[S]\r\nK=\xE9t\xE9\r\n");
  EXPECT_EQ(TMyIniFile(Path("cp.ini")).ReadString("s", "k", ""), "\xC3\xA9t\xC3\xA9");
}

// ExtractFileExt takes only the last dot of the file name and ignores dots in folder names;
// ExtractFilePath keeps the trailing slash; JoinPath leaves a single slash between its parts.
TEST(FileUtil, PathHelpers) {
  struct Case {
    const char* path;
    const char* name;
    const char* ext;
    const char* dir;
    const char* changed;
  } cases[] = {
      {"/a/b/c.json", "c.json", ".json", "/a/b/", "/a/b/c.log"},
      {"c", "c", "", "", "c.log"},
      {"/a.b/c", "c", "", "/a.b/", "/a.b/c.log"},
      {"/a/b.tar.gz", "b.tar.gz", ".gz", "/a/", "/a/b.tar.log"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ExtractFileName(c.path), c.name);
    EXPECT_EQ(ExtractFileExt(c.path), c.ext);
    EXPECT_EQ(ExtractFilePath(c.path), c.dir);
    EXPECT_EQ(ChangeFileExt(c.path, ".log"), c.changed);
  }
  EXPECT_EQ(JoinPath("/a/", "/b"), "/a/b");
  EXPECT_EQ(JoinPath("/a", "b"), "/a/b");
}

}  // namespace
