/*
 * Checks TTableDestOptions. It saves and loads a destination section of an ini session file,
 * including older key names and field layouts. It fills the table structure from the database,
 * chooses between the database writer and the SQL file writer, and writes the script text for
 * Replace and Upsert. Options gives each object the fixture's factories before use. RunWriter
 * drives a writer through BeforeWork, then NewRecord, SetValue and Write for each row, then
 * AfterWork, in the same order as the row loop.
 */
#include "WriterFixture.h"
#include "engine/DataReader.h"
#include "infra/Exception.h"
#include "infra/FileUtil.h"
#include "infra/IniFile.h"
#include "infra/MyIniFile.h"
#include "sqlite/SqlWriter.h"
#include "sqlite/SqliteScript.h"
#include "sqlite/TableDestOptions.h"
#include "valueparse/DateFormatParser.h"

class TableDest : public TWriterTest {
 protected:
  // Each options object needs both factories before PrepareConvert or PrepareDataWriter can reach
  // the database.
  std::unique_ptr<TTableDestOptions> Options() {
    auto o = std::make_unique<TTableDestOptions>();
    o->SetFactories(FFactory.get(), &convert_);
    return o;
  }
  // The session file lives in the per-test temporary folder, so sections written by one test never
  // reach another.
  std::string session() { return (dir_ / "s.jif").string(); }
  void RunWriter(TDataWriter& w, const std::vector<std::vector<std::string>>& rows) {
    w.BeforeWork();
    for (auto& row : rows) {
      w.NewRecord();
      // The position of a value in the row is the destination column index it is set on.
      for (size_t i = 0; i < row.size(); ++i) w.SetValue(static_cast<int>(i), row[i]);
      w.Write();
    }
    w.AfterWork();
  }
};

// Upsert is stored as load type 3. DestFields holds one '*'-separated group per column, joined by
// '|'. The date format and the NULLIF text passed to AddColumn are the third and fourth parts of
// each group.
TEST_F(TableDest, KeysRoundTrip) {
  auto o = Options();
  o->TableOptions.TableName = "t";
  o->TableOptions.LoadType = "Upsert";
  o->TableOptions.UpdateKey = "id";
  o->TableOptions.SaveToSql = true;
  o->TableOptions.SqlFileName = "/tmp/x.sql";
  o->TableOptions.SqlFileEncoding = "UTF-8";
  o->AddColumn("id", "", "", false);
  o->AddColumn("d", "yyyy-mm-dd", "none", false);
  o->SaveToFile(session(), "Load");
  TMyIniFile ini(session());
  EXPECT_EQ(ini.ReadString("Load", "LoadType", ""), "3");
  EXPECT_EQ(ini.ReadString("Load", "DestFields", ""), "id***|d**yyyy-mm-dd*none");
  auto back = Options();
  back->LoadFromFile(session(), "Load");
  // Equals compares the whole option set, so the load must rebuild every field that was saved.
  EXPECT_TRUE(back->Equals(*o));

  // The Append load type uses no key, so UpdateKey is not written for it.
  o->TableOptions.LoadType = "Append";
  o->SaveToFile(session(), "Other");
  EXPECT_FALSE(TIniFile(session()).ValueExists("Other", "UpdateKey"));
  // An empty load type is saved as 1, the same number that a missing LoadType reads back as Append
  // in section B below.
  o->TableOptions.LoadType = "";
  o->SaveToFile(session(), "Other");
  EXPECT_EQ(TIniFile(session()).ReadString("Other", "LoadType", ""), "1");
}

// The Upsert script writer rejects a record in SetValue as soon as its key column gets no value.
// It throws for the null marker, a null string_view and an empty text.
TEST_F(TableDest, ScriptRefusesARecordWithoutKey) {
  Exec("create table q (id INTEGER, v TEXT)");
  auto o = Options();
  o->TableOptions.TableName = "q";
  o->TableOptions.LoadType = "Upsert";
  o->TableOptions.UpdateKey = "id";
  o->TableOptions.SaveToSql = true;
  o->TableOptions.SqlFileName = (dir_ / "up.sql").string();
  o->AddColumn("id", "", "", false);
  o->AddColumn("v", "", "", false);
  o->PrepareConvert();
  o->PrepareDataWriter();
  TDataWriter& w = *o->DataWriter();
  w.BeforeWork();
  for (std::string_view missing : {NullValue(), std::string_view(), std::string_view("")}) {
    w.NewRecord();
    EXPECT_THROW(w.SetValue(0, missing), EError);
  }
  w.AfterWork();
}

// Names holding '|', '*', a line break or a leading space cannot go into the plain layout. The
// section is therefore marked DestFieldsEncoded=1, and the update key and the N*A NULLIF text come
// back unchanged.
TEST_F(TableDest, NamesWithSeparatorsAndLineBreaksRoundTrip) {
  auto o = Options();
  o->TableOptions.TableName = "t";
  o->TableOptions.LoadType = "Update";
  o->TableOptions.UpdateKey = "k|1";
  for (const char* name : {"k|1", "a*b", "c\r\nd", "||", "**", " e"}) o->AddColumn(name, "", "", false);
  o->AddColumn("f", "", "N*A", false);
  o->SaveToFile(session(), "Load");
  TMyIniFile ini(session());
  EXPECT_EQ(ini.ReadString("Load", "DestFieldsEncoded", ""), "1");
  auto back = Options();
  back->LoadFromFile(session(), "Load");
  EXPECT_TRUE(back->Equals(*o));
  EXPECT_EQ(back->TableOptions.UpdateKey, "k|1");
  // Saved again with plain names, the file says so.
  auto plain = Options();
  plain->TableOptions.TableName = "t";
  plain->AddColumn("id", "", "", false);
  plain->SaveToFile(session(), "Load");
  EXPECT_FALSE(TIniFile(session()).ValueExists("Load", "DestFieldsEncoded"));
  EXPECT_EQ(TIniFile(session()).ReadString("Load", "DestFields", ""), "id***");
}

// Section A uses the older Table and Fields keys with comma-separated parts. Load type 2 reads
// back as Update. The empty parts of id create no date-format or NULLIF entry.
TEST_F(TableDest, LoadTypeNumbersAndOldFieldLayouts) {
  TIniFile ini(session());
  ini.WriteString("A", "LoadType", "2");
  ini.WriteString("A", "Table", "old");
  ini.WriteString("A", "Fields", "id,,,|v,x,fmt,nil");
  auto o = Options();
  o->LoadFromFile(session(), "A");
  EXPECT_EQ(o->TableOptions.LoadType, "Update");
  EXPECT_EQ(o->TableOptions.TableName, "old");
  EXPECT_EQ(o->DestColumnNames, (std::vector<std::string>{"id", "v"}));
  EXPECT_FALSE(o->DateFormats.Contains("id"));
  EXPECT_FALSE(o->NullIfs.Contains("id"));
  EXPECT_EQ(o->DateFormats.Value("v"), "fmt");
  EXPECT_EQ(o->NullIfs.Value("v"), "nil");

  // Without LoadType the load type is Append. A three-part DestFields group is accepted, and its
  // last part becomes the NULLIF text.
  ini.WriteString("B", "DestTable", "t");
  ini.WriteString("B", "DestFields", "a*b*c");
  auto fresh = Options();
  fresh->LoadFromFile(session(), "B");
  EXPECT_EQ(fresh->TableOptions.LoadType, "Append");
  EXPECT_EQ(fresh->NullIfs.Value("a"), "c");

  // A two-part group cannot be parsed, and LoadFromFile throws with this exact message. The same
  // object that loaded section B is reused.
  ini.WriteString("C", "DestFields", "a*b");
  try {
    fresh->LoadFromFile(session(), "C");
    FAIL();
  } catch (const EError& e) {
    EXPECT_STREQ(e.what(), "TTableDestOptions.LoadFromFile, Parse Fields Error.");
  }
}

// Without added columns, PrepareConvert takes all columns of t from the database and keeps their
// types in lower case. SaveToSql without a file name still selects the database writer.
TEST_F(TableDest, PrepareFillsStructureAndChoosesWriter) {
  Exec("create table t (id INTEGER, name VARCHAR(20), d DATETIME)");
  auto o = Options();
  o->TableOptions.TableName = "t";
  o->TableOptions.LoadType = "Append";
  o->TableOptions.SaveToSql = true;  // without a file name the rows go to the database
  o->PrepareConvert();
  o->PrepareDataWriter();
  EXPECT_EQ(o->TableStruct().ColumnNames, (std::vector<std::string>{"id", "name", "d"}));
  EXPECT_EQ(o->TableStruct().AllFieldDBTypes.Value("name"), "varchar(20)");
  EXPECT_EQ(o->DataWriter(), o->DBWriter());
  EXPECT_EQ(o->GetDestDescription(), "DB: " + dbPath_ + ", Table: t");
  o->SetDefaultColumns();
  EXPECT_EQ(o->DestColumnNames, (std::vector<std::string>{"id", "name", "d"}));
  // SetDefaultColumns copies the structure's columns and gives the DATETIME column the auto detect
  // date format.
  EXPECT_EQ(o->DateFormats.Value("d"), "auto detect");

  // A second PrepareConvert narrows the structure to the one added column. The writer prepared
  // earlier is then run with it.
  o->ClearColumns();
  o->AddColumn("name", "", "x", false);
  o->PrepareConvert();
  EXPECT_EQ(o->TableStruct().ColumnNames, (std::vector<std::string>{"name"}));
  EXPECT_EQ(o->TableStruct().NullIfs.Value("name"), "x");
  RunWriter(*o->DataWriter(), {{"a"}, {"x"}});
  // The value x equals the NULLIF text and is stored as NULL. That gives two rows but only one
  // non-null name.
  EXPECT_EQ(Db("select count(*) || '/' || count(name) from t"), "2/1");
}

// Replace writes one delete before the inserts. A quote in a text is doubled, (2) in the INTEGER
// column becomes 2, and the empty integer becomes null. The text null stays a quoted string.
TEST_F(TableDest, ScriptFileForReplaceToTheCharacter) {
  Exec("create table t (a TEXT, b INTEGER)");
  auto o = Options();
  o->TableOptions.TableName = "t";
  o->TableOptions.LoadType = "Replace";
  o->TableOptions.SaveToSql = true;
  o->TableOptions.SqlFileName = (dir_ / "out.sql").string();
  o->TableOptions.SqlFileEncoding = "UTF-8";
  o->PrepareConvert();
  o->PrepareDataWriter();
  ASSERT_EQ(o->DataWriter(), o->SqlWriter());
  EXPECT_EQ(o->DataWriter()->GetDescription(), "To File: " + (dir_ / "out.sql").string());
  RunWriter(*o->DataWriter(), {{"x", "1"}, {"it's", "(2)"}, {"null", ""}});
  EXPECT_EQ(ReadFileToString((dir_ / "out.sql").string()),
            "delete from [t];\r\n"
            "insert into [t] ([a],[b]) \r\n  values ('x',1) ;\r\n"
            "insert into [t] ([a],[b]) \r\n  values ('it''s',2) ;\r\n"
            "insert into [t] ([a],[b]) \r\n  values ('null',null) ;\r\n");
}

TEST_F(TableDest, UpsertScriptKeepsUnmappedColumnsWhenRun) {
  // With a primary key of the key: one statement per row; without a unique
  // constraint on it: an update by key, then an insert when it changed nothing.
  const struct {
    const char* table;
    const char* create;
    const char* firstStatement;
  } cases[] = {
      {"p", "create table p (id INTEGER primary key, v TEXT, extra TEXT)",
       "INSERT INTO [p] ([id],[v])\r\nVALUES (1,'A')\r\nON CONFLICT([id]) DO UPDATE SET [v]=excluded.[v]"},
      {"q", "create table q (id INTEGER, v TEXT, extra TEXT)",
       "update [q] set [v]='A'\r\nwhere [id]=1 ;\r\ninsert into [q] ([id],[v]) \r\n  select 1,'A' where changes() = "
       "0 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    Exec(c.create);
    // The existing row has extra='keep', which no mapped column covers. The Upsert must leave it
    // in place.
    Exec(std::string("insert into ") + c.table + " values (1, 'a', 'keep')");
    auto o = Options();
    o->TableOptions.TableName = c.table;
    o->TableOptions.LoadType = "Upsert";
    o->TableOptions.UpdateKey = "id";
    o->TableOptions.SaveToSql = true;
    o->TableOptions.SqlFileName = (dir_ / "up.sql").string();
    o->TableOptions.SqlFileEncoding = "UTF-8";
    o->AddColumn("id", "", "", false);
    o->AddColumn("v", "", "", false);
    o->PrepareConvert();
    o->PrepareDataWriter();
    RunWriter(*o->DataWriter(), {{"1", "A"}, {"2", "B"}});
    std::string script = ReadFileToString((dir_ / "up.sql").string());
    const std::string first = c.firstStatement;
    // Only the start of the script is compared: the first row's statement for each table shape.
    EXPECT_EQ(script.substr(0, first.size()), first);
    // Running the script twice shows that the second pass updates rows instead of adding
    // duplicates.
    for (int run = 0; run < 2; ++run) TSqliteScript(conn_.get()).Execute(script);
    EXPECT_EQ(Scalar(std::string("select group_concat(id||v||ifnull(extra,'-'), ' ') from (select * from ") + c.table +
                     " order by id)"),
              "1Akeep 2B-");
  }
}
