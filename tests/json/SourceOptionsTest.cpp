/*
 * Tests TJsonSourceOptions, the settings of a JSON source. They load from and save to a section of
 * a session file and derive an item name from the data item path. They also compare for equality,
 * configure a TJsonReader and a table structure from sample rows, and fetch the source from a URL
 * when one is set. SourceTest supplies temporary files and session writing, and SourceDownloadTest
 * adds a local HTTP server and captures the "cmdline" log.
 */
#include <gtest/gtest.h>

#include <string>

#include "DownloadTestServer.h"
#include "SourceTestSupport.h"
#include "engine/TableStruct.h"
#include "infra/Exception.h"
#include "infra/Log.h"
#include "infra/MemoryLogAppender.h"
#include "json/JsonReader.h"
#include "json/JsonSourceOptions.h"

namespace {

// Only a last segment ending in a ^ index is made singular: "{}|orders^0" gives "order", while
// "{}|news" and "{}|data" stay as they are. "ies" becomes "y" in lower case, so CITIES^1^2 gives
// city. Otherwise one trailing "s" is dropped and the case kept, so "Status^0" gives "Statu".
TEST(DeriveItemNameTest, Cases) {
  struct TCase {
    const char* Path;
    const char* Name;
  };
  const TCase cases[] = {
      {"{}|orders^0", "order"},   {"{}|Categories^0", "category"},
      {"{}|data", "data"},        {"{}|CITIES^1^2", "city"},
      {"{}|a|Status^0", "Statu"}, {"items^0", "item"},
      {"{}|news", "news"},        {"{}|x^0", "x"},
  };
  for (const TCase& c : cases) EXPECT_EQ(DeriveItemName(c.Path), c.Name) << c.Path;
}

// The older "DataFile" key fills SourceFile, and missing keys take the defaults Sublevel 1 and
// "Use First Item". ItemName is derived from DataItem, while GetItemName is the source file's
// name.
TEST_F(SourceTest, LoadsKeysWithDefaultsAndOlderDataFile) {
  Put("data.json", "[{\"a\":1}]");
  std::string session =
      WriteSession("old.jif", {{"DataFile", Path("data.json")}, {"RecordOn", "items"}, {"DataItem", "{}|orders^0"}});
  TJsonSourceOptions options;
  options.LoadFromFile(session, "Load");
  EXPECT_EQ(options.SourceFile, Path("data.json"));
  EXPECT_EQ(options.GetSourceName(), Path("data.json"));
  EXPECT_EQ(options.GetItemName(), "data.json");
  EXPECT_EQ(options.ItemName, "order");
  EXPECT_EQ(options.RecordOn, "items");
  EXPECT_EQ(options.Sublevel, 1);
  EXPECT_EQ(options.ArrayDataMode, "Use First Item");
  EXPECT_TRUE(options.SourceUrl.empty());

  // Saved and read back, the options compare equal; "SourceFile" wins over "DataFile".
  options.Sublevel = 3;
  // After the first load the session still holds "DataFile"; the reload must prefer the
  // "SourceFile" that SaveToFile adds.
  options.ArrayDataMode = "Flat Array Items";
  options.SelectedColumns = {0};
  options.SelectedColumnNames = {"a"};
  options.SaveToFile(session, "Load");
  TJsonSourceOptions again;
  again.LoadFromFile(session, "Load");
  EXPECT_TRUE(again.Equals(options));
  EXPECT_EQ(again.Sublevel, 3);
  EXPECT_EQ(again.ArrayDataMode, "Flat Array Items");
  // SaveToFile writes the file under "SourceFile" and writes "SourceUrl" even when it is empty.
  TIniFile ini(session);
  EXPECT_EQ(ini.ReadString("Load", "SourceFile", ""), Path("data.json"));
  EXPECT_EQ(ini.ReadString("Load", "SourceUrl", "?"), "");
}

// For SetType1To1 a set URL decides equality and the files only matter without one, while
// SetTypeNTo1 ignores the file. A differing RecordOn makes options unequal, and a stored selection
// equals none only when it holds every column in order.
TEST_F(SourceTest, EqualsByUrlFileAndSetType) {
  struct TCase {
    const char* SetType;
    const char* UrlA;
    const char* UrlB;
    const char* FileA;
    const char* FileB;
    bool Equal;
  };
  const TCase cases[] = {
      {"SetType1To1", "", "", "a.json", "a.json", true},
      {"SetType1To1", "", "", "a.json", "b.json", false},
      {"SetType1To1", "http://h/x", "http://h/x", "a.json", "b.json", true},
      {"SetType1To1", "http://h/x", "http://h/y", "a.json", "a.json", false},
      {"SetTypeNTo1", "", "", "a.json", "b.json", true},
  };
  for (const TCase& c : cases) {
    TJsonSourceOptions a, b;
    a.SetType = b.SetType = c.SetType;
    a.SourceUrl = c.UrlA;
    b.SourceUrl = c.UrlB;
    a.SetSourceFile(c.FileA);
    b.SetSourceFile(c.FileB);
    EXPECT_EQ(a.Equals(b), c.Equal) << c.SetType << " " << c.UrlA << " " << c.FileA << c.FileB;
  }
  TJsonSourceOptions a, b;
  b.RecordOn = "items";
  EXPECT_FALSE(a.Equals(b));
  b.RecordOn.clear();
  // No selection stored means every column in order, whether or not the map was used.
  b.MapColumns = true;
  EXPECT_TRUE(a.Equals(b));
  b.ColumnNames = {"id", "name", "total"};
  b.SelectedColumns = {0, 1, 2};
  b.SelectedColumnNames = b.ColumnNames;
  EXPECT_TRUE(a.Equals(b)) << "every column, in order";
  b.SelectedColumns = {0, 2};
  b.SelectedColumnNames = {"id", "total"};
  EXPECT_FALSE(a.Equals(b)) << "a column left out";
  b.SelectedColumns = {1, 0, 2};
  b.SelectedColumnNames = {"name", "id", "total"};
  EXPECT_FALSE(a.Equals(b)) << "another order";
}

// Parameter names match regardless of case; unknown ones are ignored and read back as "".
// SetSourceName sets the data file and takes ItemName from its base name, and GetSourceName
// prefers the URL. A data item with no name, "[]", leaves ItemName as it was.
TEST_F(SourceTest, SourceParamsAndNames) {
  TJsonSourceOptions options;
  options.SetSourceParam("URL", "http://127.0.0.1/x.json");
  options.SetSourceParam("other", "ignored");
  options.SetSourceName("/in/Orders.json");
  EXPECT_EQ(options.GetSourceParam("Url"), "http://127.0.0.1/x.json");
  EXPECT_EQ(options.GetSourceParam("DATAFILE"), "/in/Orders.json");
  EXPECT_EQ(options.GetSourceParam("other"), "");
  EXPECT_EQ(options.GetSourceName(), "http://127.0.0.1/x.json");
  EXPECT_EQ(options.ItemName, "Orders");
  options.SetDataItem("{}|Categories^0");
  EXPECT_EQ(options.ItemName, "category");
  options.SetDataItem("[]");
  EXPECT_EQ(options.ItemName, "category");
}

// LoadColumns hands the file, data item, sub-level, record-on and file-name settings to the reader
// and takes columns and sample rows from it. Two orders give three rows, one per item, with
// FileName last and no extension.
TEST_F(SourceTest, ConfiguresTheReaderAndInfersTypes) {
  Put("orders.json",
      "{\"orders\":[{\"id\":1,\"name\":\"x\",\"items\":[{\"q\":5},{\"q\":6}]},"
      "{\"id\":2,\"name\":\"y\",\"items\":[{\"q\":7}]}]}");
  TJsonSourceOptions options;
  options.SetSourceFile(Path("orders.json"));
  options.SetDataItem("{}|orders");
  options.Sublevel = 2;
  options.RecordOn = "items";
  options.AddFileNameColumn = true;
  options.FileNameWithoutExt = true;
  options.LoadColumns();

  TJsonReader* reader = options.JsonReader();
  EXPECT_EQ(reader->FileName(), Path("orders.json"));
  EXPECT_EQ(reader->DataItem, "{}|orders");
  EXPECT_EQ(reader->SubLevel, 2);
  EXPECT_EQ(reader->RecordOn, "items");
  EXPECT_TRUE(reader->AddFileNameColumn);
  EXPECT_EQ(options.ColumnNames, (std::vector<std::string>{"id", "name", "items/q", "FileName"}));
  ASSERT_EQ(options.SampleRows.size(), 3u);
  EXPECT_EQ(options.SampleRows[1], (std::vector<std::string>{"1", "x", "6", "orders"}));
  EXPECT_EQ(options.ItemName, "orders");

  // RefreshTableStruct copies the columns, selects them all and infers types from the samples:
  // integer for id, string for name.
  options.RefreshTableStruct();
  TTableStruct* table = options.TableStruct();
  EXPECT_EQ(table->ColumnNames, options.ColumnNames);
  EXPECT_EQ(options.SelectedColumnNames, options.ColumnNames);
  EXPECT_EQ(table->FieldTypeOf("id"), ftInteger);
  EXPECT_EQ(table->FieldTypeOf("name"), ftString);

  // Loading columns from a missing file raises the reader's not-found error.
  options.SetSourceFile(Path("missing.json"));
  try {
    options.LoadColumns();
    FAIL() << "no error";
  } catch (const EError& e) {
    EXPECT_EQ(std::string(e.what()), "Can not find file: " + Path("missing.json"));
  }
}

// Each file of an N-to-N set may hold its records elsewhere: a data item that finds
// nothing falls back to the first member of the file's root object.
TEST_F(SourceTest, DataItemFallsBackInNToNOnly) {
  Put("other.json", "{\"items\":[{\"a\":1},{\"a\":2}],\"meta\":{\"n\":2}}");
  // With SetTypeNToN the reader falls back to "items", the first root member, while the option's
  // own DataItem stays as set. SetTypeNTo1 keeps "{}|rows" and finds no columns.
  for (const char* setType : {"SetTypeNToN", "SetTypeNTo1"}) {
    SCOPED_TRACE(setType);
    TJsonSourceOptions options;
    options.SetType = setType;
    options.SetSourceFile(Path("other.json"));
    options.SetDataItem("{}|rows");
    options.LoadColumns();
    bool fallback = std::string(setType) == "SetTypeNToN";
    EXPECT_EQ(options.JsonReader()->DataItem, fallback ? "items" : "{}|rows");
    EXPECT_EQ(options.ColumnNames, fallback ? std::vector<std::string>{"a"} : std::vector<std::string>{});
    EXPECT_EQ(options.DataItem, "{}|rows");
  }
}

class SourceDownloadTest : public SourceTest {
 protected:
  void SetUp() override {
    SourceTest::SetUp();
    TLog::GetLogger("cmdline")->AddAppender(&Log);
  }
  void TearDown() override {
    // The appender is a fixture member, so it is detached before the base teardown and before the
    // fixture is destroyed.
    TLog::GetLogger("cmdline")->RemoveAppender(&Log);
    SourceTest::TearDown();
  }
  // Writes a session naming data.json as SourceFile and the given URL as SourceUrl.
  std::string Session(const std::string& url) {
    return WriteSession("url.jif", {{"SourceFile", Path("data.json")}, {"SourceUrl", url}});
  }

  TTestHttpServer Server{ServeTestRoutes};
  TMemoryLogAppender Log;
};

// Unattended runs always fetch the URL; the window application only when the file is missing.
TEST_F(SourceDownloadTest, DownloadsOnLoadByMode) {
  struct TCase {
    bool Gui;
    bool FileExists;
    bool Fetches;
  };
  // Each case removes data.json and puts an old copy back only when the file should exist. A fetch
  // then shows as one more server request and "new" text in the file, and GetSourceName reports
  // the URL either way.
  for (const TCase& c :
       {TCase{false, true, true}, TCase{false, false, true}, TCase{true, true, false}, TCase{true, false, true}}) {
    SCOPED_TRACE(std::string(c.Gui ? "window" : "command line") + (c.FileExists ? ", file exists" : ""));
    std::filesystem::remove(Path("data.json"));
    if (c.FileExists) Put("data.json", "[{\"a\":\"old\"}]");
    int before = Server.RequestCount();
    TJsonSourceOptions options;
    options.Unattended = !c.Gui;
    options.LoadFromFile(Session(Server.Url("/data.json")), "Load");
    EXPECT_EQ(Server.RequestCount() - before, c.Fetches ? 1 : 0);
    EXPECT_EQ(Read(Path("data.json")).find("new") != std::string::npos, c.Fetches);
    EXPECT_EQ(options.GetSourceName(), Server.Url("/data.json"));
  }
}

// A 404 raises "Download exception" with the status line and leaves the old file untouched. It
// still logs start, source, target and end, in that order.
TEST_F(SourceDownloadTest, FailedDownloadRaisesAndLogs) {
  Put("data.json", "[{\"a\":\"old\"}]");
  std::string url = Server.Url("/missing");
  TJsonSourceOptions options;
  try {
    options.LoadFromFile(Session(url), "Load");
    FAIL() << "no error";
  } catch (const EError& e) {
    EXPECT_STREQ(e.what(), "Download exception: HTTP/1.1 404 Not Found");
  }
  EXPECT_EQ(Read(Path("data.json")), "[{\"a\":\"old\"}]");
  std::vector<std::string> expected = {"Start download", "From " + url, "To " + Path("data.json"), "End download"};
  ASSERT_EQ(Log.Lines().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_NE(Log.Lines()[i].find(expected[i]), std::string::npos) << Log.Lines()[i];
}

}  // namespace
