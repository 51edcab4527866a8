/*
 * Tests session files and the factory behind them. This covers the '|' option lists and their
 * encoding, the [Load] section written in model order with CRLF, a load after save with its
 * backup, older and invalid files, the recent list, lookup errors, the program's own factory
 * tables, the item flags of an N-to-1 session, the save prompts and the save-name rules. Filled
 * builds a MemToFile session through the fixture's factory and registers its source table, so that
 * a load can open the source.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "EngineTestSupport.h"
#include "engine/ConvertSession.h"
#include "engine/ConvertSessionSaveLoadAgent.h"
#include "engine/FerrobaseSessionObjectFactory.h"
#include "engine/NItemSourceSetOptions.h"
#include "engine/OptionList.h"
#include "engine/SessionManager.h"
#include "engine/SessionSaver.h"
#include "infra/Exception.h"
#include "infra/Registry.h"

using ::testing::ElementsAre;
namespace fs = std::filesystem;

namespace {

class SessionTest : public EngineTest {
 protected:
  // The static_casts hold because SetUp maps Mem and File to the test doubles. MakeTable(2, 4)
  // supplies the four columns c0 to c3 that a load samples. The zero-based SelectedColumns are
  // saved as one-based "Columns=1|3|4".
  std::unique_ptr<TConvertSession> Filled() {
    auto session = Factory->NewSession("MemToFile");
    auto& source = static_cast<TTestSourceOptions&>(*session->SourceOptions());
    source.SourceFile = "/data/orders.json";
    source.SelectedColumns = {0, 2, 3};
    source.SelectedColumnNames = {"id", "price", "when"};
    source.MapColumns = true;
    static_cast<TTestFileDestOptions&>(*session->DestOptions()).DestFile = "/out/orders.txt";
    session->TypeOptions()->SourceStoreType = "File";
    session->RowsSelect()->LoadRowsType = "part";
    session->RowsSelect()->LoadRows = 10;
    session->RowsSelect()->SkipRows = 5;
    session->Misc()->ErrorsToAllow = 7;
    session->Misc()->LogFile = "/logs/run.log";
    MemTables()["/data/orders.json"] = MakeTable(2, 4);
    return session;
  }
};

// Trimming applies to the whole value, including its CRLF, and not to the pieces, so " b" keeps
// its space and "||" gives an empty piece. An empty input still gives one empty item.
TEST(OptionListTest, SplitKeepsEmptyPiecesAndTrimsTheWholeValue) {
  EXPECT_THAT(SplitOptionList("  a| b||c \r\n"), ElementsAre("a", " b", "", "c"));
  EXPECT_THAT(SplitOptionList(""), ElementsAre(""));
  EXPECT_EQ(JoinOptionList({"1", "3", "4"}), "1|3|4");
}

// A list needs encoding when an item holds the separator, a line break or a NUL, or when trimming
// or removing the quotes of the whole value would change it. Each item must still come back
// unchanged after encoding and decoding.
TEST(OptionListTest, OnlyNamesThePlainListCannotKeepAreEncoded) {
  const struct {
    std::vector<std::string> items;
    bool encoded;
  } cases[] = {
      {{"id", "order id", "a.b"}, false},
      {{"a|b"}, true},
      {{"a", "b\nc"}, true},
      {{"a", "b\r\n"}, true},
      {{std::string("a\0b", 3)}, true},
      {{" a", "b"}, true},  // the value is trimmed
      {{"\"a\""}, true},    // and loses its quotes
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ListNeedsEncoding(c.items, "|"), c.encoded) << ::testing::PrintToString(c.items);
    for (const std::string& item : c.items) EXPECT_EQ(DecodeListItem(EncodeListItem(item)), item);
  }
  // Percent-escapes: | becomes %7C, * becomes %2A, % becomes %25 and a space becomes %20. A '%'
  // with no hex digits after it is not an escape and is kept.
  EXPECT_EQ(EncodeListItem("a|b*c%d e"), "a%7Cb%2Ac%25d%20e");
  EXPECT_EQ(DecodeListItem("100%"), "100%");  // not an escape: kept
}

// Keys are written in model order: the type keys, the base source keys, SourceFile, DestFile, then
// the row selection and the misc keys. The section name comes from the setting registered in
// SetUp, and true is written as 1.
TEST_F(SessionTest, SaveWritesSectionLoadInModelOrderWithCrlf) {
  auto session = Filled();
  session->SaveToFile(Path("s.tif"));
  EXPECT_EQ(Read(Path("s.tif")),
            "[Load]\r\n"
            "ConvertType=MemToFile\r\nSourceType=Mem\r\nDestType=File\r\nSourceStoreType=File\r\n"
            "Columns=1|3|4\r\nSelectedColumnNames=id|price|when\r\nMapColumns=1\r\n"
            "SourceFile=/data/orders.json\r\n"
            "DestFile=/out/orders.txt\r\n"
            "LoadRowsType=part\r\nLoadRows=10\r\nSkipRows=5\r\n"
            "ErrorsToAllow=7\r\nLogFile=/logs/run.log\r\n");
}

TEST_F(SessionTest, RoundTripKeepsEveryKeyAndTheBackup) {
  auto session = Filled();
  session->SaveToFile(Path("s.tif"));
  std::string first = Read(Path("s.tif"));
  session->Misc()->ErrorsToAllow = 9;
  // The second save renames the first file to .bak, so the backup holds the text of the first
  // save.
  session->SaveToFile(Path("s.tif"));
  EXPECT_EQ(Read(Path("s.tif.bak")), first);

  // The loaded session equals the saved one and has the value 9 from the second save. Loading
  // opens the source table and reads its column names.
  auto loaded = Factory->LoadSession(Path("s.tif"));
  EXPECT_TRUE(loaded->Equals(*session));
  auto& source = static_cast<TTestSourceOptions&>(*loaded->SourceOptions());
  EXPECT_THAT(source.SelectedColumns, ElementsAre(0, 2, 3));
  EXPECT_EQ(loaded->Misc()->ErrorsToAllow, 9);
  EXPECT_EQ(loaded->TypeOptions()->SourceStoreType, "File");
  EXPECT_EQ(loaded->RowsSelect()->SkipRows, 5);
  EXPECT_EQ(loaded->SectionName, "Load");
  // The source was sampled while loading.
  EXPECT_THAT(source.ColumnNames, ElementsAre("c0", "c1", "c2", "c3"));
}

// The upper-case [LOAD] section is accepted, and DataFile reaches SourceFile through the fallback
// in LoadFromIni. Unknown keys such as Schema and Fields are ignored, ErrorsToAllow falls back to
// 50, and a missing Columns key leaves the selection empty.
TEST_F(SessionTest, OlderFilesLoadWithDefaultsAndUpperCaseSections) {
  std::ofstream(Path("old.tif"), std::ios::binary)
      << "[LOAD]\r\nConvertType=MemToFile\r\nSourceType=Mem\r\nDestType=File\r\n"
         "DataFile=/data/orders.json\r\nSchema=main\r\nTable=t\r\nFields=a|b\r\nExt=*.json\r\n";
  EXPECT_EQ(SessionKindOfFile(Path("old.tif")), "Load");
  MemTables()["/data/orders.json"] = MakeTable(1);
  auto loaded = Factory->LoadSession(Path("old.tif"));
  EXPECT_EQ(static_cast<TTestSourceOptions&>(*loaded->SourceOptions()).SourceFile, "/data/orders.json");
  EXPECT_EQ(loaded->Misc()->ErrorsToAllow, 50);
  EXPECT_TRUE(loaded->SourceOptions()->SelectedColumns.empty());
}

// Without a session section every key would take its default and nothing
// the user saved would run: such a file (empty, garbage) is refused by name.
TEST_F(SessionTest, FileWithoutSessionSectionIsRefused) {
  // The file has a different section, is empty, or holds binary bytes. Each gets the same message,
  // while a missing file gets its own message below.
  for (const char* text : {"[Other]\nA=1\n", "", "\x01\x02\xff\xfe binary"}) {
    std::ofstream(Path("x.tif"), std::ios::binary) << text;
    EXPECT_EQ(SessionKindOfFile(Path("x.tif")), "");
    try {
      Factory->LoadSession(Path("x.tif"));
      ADD_FAILURE() << "loaded";
    } catch (const EError& e) {
      EXPECT_EQ(std::string(e.what()),
                "Session file \"" + Path("x.tif") + "\" holds no section [Load]: it is empty or not a session file.");
    }
  }
  try {
    Factory->LoadSession(Path("gone.tif"));
    ADD_FAILURE() << "loaded";
  } catch (const EError& e) {
    EXPECT_EQ(std::string(e.what()), "Can not find file: " + Path("gone.tif"));
  }
}

// The wizard's load refuses the same files before touching the session.
TEST_F(SessionTest, WizardLoadRefusesAFileThatIsNoSession) {
  // Load throws before touching the session, so FilePath stays empty and the source keeps the path
  // Filled gave it.
  auto session = Filled();
  TConvertSessionFormMapper mapper;
  TConvertSessionSaveLoadAgent agent(session.get(), &mapper, nullptr);
  std::ofstream(Path("junk.tif"), std::ios::binary) << "no sections here";
  EXPECT_THROW(agent.Load(Path("junk.tif")), EError);
  EXPECT_EQ(session->FilePath, "");
  EXPECT_EQ(static_cast<TTestSourceOptions&>(*session->SourceOptions()).SourceFile, "/data/orders.json");
}

TEST_F(SessionTest, RecentListKeepsTenMostRecentFirst) {
  auto session = Filled();
  // Eleven saves and one load. The list keeps at most ten paths with the newest first: loading s3
  // moves it to the front, s10 follows as the last save, and s0, the oldest, drops out.
  for (int i = 0; i < 11; ++i) session->SaveToFile(Path("s" + std::to_string(i) + ".tif"));
  Factory->LoadSession(Path("s3.tif"));
  auto recent = ReadMruList(std::string(kRegistryRoot) + "\\Test1To1List");
  ASSERT_EQ(recent.size(), 10u);
  EXPECT_EQ(recent[0], Path("s3.tif"));
  EXPECT_EQ(recent[1], Path("s10.tif"));
  EXPECT_EQ(std::count(recent.begin(), recent.end(), Path("s0.tif")), 0);
}

// The message names the step that failed: a role that is not registered ("Nope") fails at
// TryGetValue, and a type that is not registered gives "Result Empty". After Txt is registered, a
// Tsv lookup returns the class registered for Txt. The message from NewSession lists the parts
// parsed from the convert type, with an empty SourceStoreType.
TEST_F(SessionTest, FactoryLookupErrors) {
  struct Case {
    std::string type, role, message;
    bool dest;
  } cases[] = {
      {"Mem", "Nope",
       "TConvertSessionObjectFactory.GetSourceTypeClass TryGetValue False Error SourceType/ClassType: Mem/Nope", false},
      {"Xml", "SourceOptions",
       "TConvertSessionObjectFactory.GetSourceTypeClass Result Empty Error SourceType/ClassType: Xml/SourceOptions",
       false},
      {"Csv", "DestOptions",
       "TConvertSessionObjectFactory.GetDestTypeClass Result Empty Error DestType/ClassType: Csv/DestOptions", true},
  };
  for (auto& c : cases) {
    try {
      c.dest ? Factory->GetDestTypeClass(c.type, c.role) : Factory->GetSourceTypeClass(c.type, c.role);
      ADD_FAILURE() << c.message;
    } catch (const EError& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
  Factory->RegisterClassName("DestOptions", "Txt", "TestFileDestOptions");
  EXPECT_EQ(Factory->GetDestTypeClass("Tsv", "DestOptions"), "TestFileDestOptions");
  try {
    Factory->NewSession("FileToMemSet");
    ADD_FAILURE();
  } catch (const EError& e) {
    EXPECT_EQ(std::string(e.what()),
              "TConvertSessionObjectFactory.NewSourceSetOptions Error ConvertTypeOptions: "
              "ConvertType: FileToMemSet, SourceType: File, DestType: MemSet, SourceStoreType: ");
  }
}

// The program's own factory: extension matching is case-sensitive, ".jin" maps to the N-to-1 type,
// and QualifiedName adds the U and T prefixes around the name.
TEST_F(SessionTest, ProgramFactoryTables) {
  TFerrobaseSessionObjectFactory factory;
  EXPECT_TRUE(factory.IsSessionFile("/a/b.jif"));
  EXPECT_FALSE(factory.IsSessionFile("/a/b.JIF"));
  EXPECT_EQ(factory.ConvertTypeOfExtension(".jin"), "JsonSetToTable");
  EXPECT_EQ(factory.GetSessionFileSetting("JsonToTable")->Filter, "1 To 1 Json Import Session (*.jif)|*.jif");
  EXPECT_EQ(factory.GetSessionFileSetting("JsonSetToTable")->RecentListSubKey, "NTo1SessionList");
  EXPECT_EQ(factory.GetSourceTypeClass("Json", "SourceSetChoiceOptions"), "FolderChoiceOptions");
  EXPECT_EQ(factory.GetDestTypeClass("Table", "DestOptions"), "TableDestOptions");
  EXPECT_EQ(TConvertSessionObjectFactory::QualifiedName("JsonSourceOptions"), "UJsonSourceOptions.TJsonSourceOptions");
}

// ConfigOne(i) selects item i through the choice, and the choice passes that name to the source
// with SetSourceName. FirstItem is set only for item 0 and LastItem only for item 2.
TEST_F(SessionTest, NTo1SelectionSetsTheLastItemFlagOnlyForTheLastItem) {
  for (auto name : {"a", "b", "c"}) MemTables()[name] = MakeTable(1);
  auto session = Factory->NewSession("MemSetToFile");
  static_cast<TTestChoiceOptions&>(*static_cast<TNItemSourceSetOptions*>(session->SourceSet())->Choice()).Items = {
      "a", "b", "c"};
  std::vector<std::pair<bool, bool>> flags;
  for (int i = 0; i < 3; ++i) {
    session->ConfigOne(i);
    flags.emplace_back(session->DestOptions()->FirstItem, session->DestOptions()->LastItem);
  }
  EXPECT_THAT(flags, ElementsAre(std::pair(true, false), std::pair(false, false), std::pair(false, true)));
  EXPECT_EQ(session->SourceOptions()->SetType, "SetTypeNTo1");
}

// Records each confirm prompt and returns Answer. ShowSaveDialog always accepts, using ChosenPath
// and asking for no batch.
class FakeUI : public TSessionUI {
 public:
  int Asked = 0;
  bool Answer = true;
  std::string LastText, ChosenPath;
  bool Confirm(const std::string& text) override {
    ++Asked;
    LastText = text;
    return Answer;
  }
  bool ShowSaveDialog(TTaskSession&, std::string& path, bool& makeBatch) override {
    path = ChosenPath;
    makeBatch = false;
    return true;
  }
  void ShowBatchDialog(const std::string&) override {}
};

// A session just loaded has no changes, so AskToSave returns false without asking. After one
// change, it asks with the prompt text followed by the path. SaveAs takes the dialog's path and
// sets FilePath to it.
TEST_F(SessionTest, AskToSaveOnlyForChangedSessions) {
  FakeUI ui;
  TSessionManager manager(&ui);
  auto session = Filled();
  session->SaveToFile(Path("s.tif"));
  auto loaded = Factory->LoadSession(Path("s.tif"));
  EXPECT_FALSE(manager.AskToSave(*loaded));
  EXPECT_EQ(ui.Asked, 0);

  loaded->Misc()->ErrorsToAllow = 1;
  EXPECT_TRUE(manager.AskToSave(*loaded));
  EXPECT_EQ(ui.LastText, "Save changed session now?\r\n" + Path("s.tif"));

  ui.ChosenPath = Path("t.tif");
  EXPECT_TRUE(manager.SaveAs(*loaded));
  EXPECT_EQ(loaded->FilePath, Path("t.tif"));
}

// A blank name is refused. A bare name has its spaces replaced by underscores, is placed in a
// program folder under the Documents folder set in SetUp, gets the extension added, and no file is
// created. A folder that does not exist is reported using the full name, extension included.
TEST_F(SessionTest, SaveDialogNameRules) {
  std::string path, error;
  EXPECT_FALSE(TSessionSaver::ResolveFileName("  ", "jif", path, error));
  EXPECT_EQ(error, "Please choose/enter Sessoin file.");
  ASSERT_TRUE(TSessionSaver::ResolveFileName("my orders", "jif", path, error));
  EXPECT_EQ(path, Dir + "/home/Documents/Ferrolune/my_orders.jif");
  EXPECT_FALSE(fs::exists(path));
  EXPECT_FALSE(TSessionSaver::ResolveFileName(Dir + "/no/such/dir/x", "jif", path, error));
  EXPECT_EQ(error, "Can not create Session file \"" + Dir +
                       "/no/such/dir/x.jif\": No such file or directory, please select another file.");
}

}  // namespace
