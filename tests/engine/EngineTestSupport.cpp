/*
 * Builds the test doubles and the fixture shared by the engine tests. Named tables live in one
 * process-wide map that a test fills before a run. TTestSourceOptions makes a TMemoryReader for
 * SourceFile, and that reader copies the matching table when it is opened. The option classes save
 * and load their own keys in an INI section. EngineTest::SetUp gives each test a fresh folder,
 * points the home and XDG variables into it and installs a factory that maps the test extensions
 * and type names to these classes. TearDown takes the factory down again.
 */
#include "EngineTestSupport.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/SessionObjectFactory.h"
#include "engine/TableStruct.h"
#include "infra/CodePage.h"
#include "infra/Exception.h"
#include "infra/IniFile.h"
#include "infra/RttiUtil.h"

namespace fs = std::filesystem;

// The function-local static is built on first use and is shared by every reader. SetUp clears it,
// so no test sees another test's tables.
std::map<std::string, TMemTable>& MemTables() {
  static std::map<std::string, TMemTable> tables;
  return tables;
}

// Columns are named c0, c1 and so on, and each cell holds r*10+c with r counted from 1. For
// example, MakeTable(2, 4) gives rows "10","11","12","13" and "20","21","22","23".
TMemTable MakeTable(int rows, int columns) {
  TMemTable table;
  for (int c = 0; c < columns; ++c) table.Columns.push_back("c" + std::to_string(c));
  for (int r = 1; r <= rows; ++r) {
    std::vector<std::string> row;
    for (int c = 0; c < columns; ++c) row.push_back(std::to_string(r * 10 + c));
    table.Rows.push_back(row);
  }
  return table;
}

// "locked" is checked before the lookup, so that name fails even when a table is registered under
// it. The table is copied into FTable, so later edits to MemTables do not reach a reader that is
// already open. Records are 1-based: HasNext holds while FRecNo is between 1 and RowCount, and
// GetValue reads row FRecNo-1.
void TMemoryReader::Open() {
  if (Name == "locked") throw EInOutError("I/O error 32");
  auto it = MemTables().find(Name);
  if (it == MemTables().end()) throw EError("Cannot open file \"" + Name + "\"");
  FTable = it->second;
  FOpen = true;
  FRecNo = 1;
}

// Only the filtered path raises for the exact text "#bad". A plain GetValue still returns that
// text unchanged.
std::string_view TMemoryReader::FilteredValue(int i) {
  std::string_view value = GetValue(i);
  if (value == "#bad") throw EError("bad value");
  return value;
}

// Shared by every instance; SetUp sets it to the test folder. It is copied into each reader, so
// GetBadFileName gives the folder, then "/", then the table name with "_bad.txt" added.
std::string TTestSourceOptions::BadFolder;

// The base keys are written first and SourceFile after them. The saved-session test expects
// exactly this order, with SourceFile following MapColumns.
void TTestSourceOptions::SaveToIni(TIniFile& ini, const std::string& section) {
  TSourceOptions::SaveToIni(ini, section);
  ini.WriteString(section, "SourceFile", SourceFile);
}

void TTestSourceOptions::LoadFromIni(TIniFile& ini, const std::string& section) {
  TSourceOptions::LoadFromIni(ini, section);
  // When SourceFile is absent, the older key DataFile is read instead, and when neither exists the
  // value is empty. This is how the old-file test gets its source path from DataFile.
  SourceFile = ini.ReadString(section, "SourceFile", ini.ReadString(section, "DataFile", ""));
}

bool TTestSourceOptions::Equals(const TDataConvertModel& other) const {
  // The dynamic_cast returns null for any other model type, and the && stops before the base
  // comparison in that case.
  auto* o = dynamic_cast<const TTestSourceOptions*>(&other);
  return o && TSourceOptions::Equals(other) && SourceFile == o->SourceFile;
}

// Builds a new reader. ConfigDataReader below changes the existing one in place, and it relies on
// Reader() being the TMemoryReader made here.
void TTestSourceOptions::CreateDataReader() {
  auto reader = std::make_unique<TMemoryReader>();
  reader->Name = SourceFile;
  reader->BadFolder = BadFolder;
  FDataReader = std::move(reader);
}

void TTestSourceOptions::ConfigDataReader() {
  auto* reader = static_cast<TMemoryReader*>(Reader());
  reader->Name = SourceFile;
  reader->BadFolder = BadFolder;
}

// The counter goes up before the base call, so a failing open is still counted. FWritten restarts
// at 0, so OnWrite counts from 1 again in each run.
void TRejectingTxtWriter::BeforeWork() {
  ++BeforeWorkCount;
  FWritten = 0;
  TTxtWriter::BeforeWork();
}

void TRejectingTxtWriter::AfterWork() {
  ++AfterWorkCount;
  TTxtWriter::AfterWork();
}

// Clears the mark, so a rejection applies only to the record whose column 0 was "reject".
void TRejectingTxtWriter::NewRecord() {
  FReject = false;
  TTxtWriter::NewRecord();
}

void TRejectingTxtWriter::SetValue(int i, std::string_view value) {
  // The throw comes before the base SetValue, so the value never reaches the writer. Only column 0
  // with the exact text "reject" sets the mark, and that value is still stored.
  if (value == "#setbad") throw EError("cannot convert \"" + std::string(value) + "\"");
  if (i == 0 && value == "reject") FReject = true;
  TTxtWriter::SetValue(i, value);
}

void TRejectingTxtWriter::Write() {
  // The throw comes before the base Write, so a rejected row is neither written nor counted.
  // OnWrite receives the 1-based count after each row that is written.
  if (FReject) throw EError("row rejected");
  TTxtWriter::Write();
  ++FWritten;
  if (OnWrite) OnWrite(FWritten);
}

// Only DestFile is saved and loaded; no base keys are written here. That is why a saved session
// shows just DestFile= between the source keys and the row keys.
void TTestFileDestOptions::SaveToIni(TIniFile& ini, const std::string& section) {
  ini.WriteString(section, "DestFile", DestFile);
}

void TTestFileDestOptions::LoadFromIni(TIniFile& ini, const std::string& section) {
  DestFile = ini.ReadString(section, "DestFile", "");
}

bool TTestFileDestOptions::Equals(const TDataConvertModel& other) const {
  auto* o = dynamic_cast<const TTestFileDestOptions*>(&other);
  return o && TDestOptions::Equals(other) && DestFile == o->DestFile;
}

// FDataWriter points at the member Writer, which lives as long as this options object. Tests
// therefore read BeforeWorkCount and the other counts through Writer.
void TTestFileDestOptions::PrepareDataWriter() {
  Writer.SetFileName(DestFile);
  Writer.SetEncoding("UTF-8");
  Writer.SetHeader(true);
  FDataWriter = &Writer;
}

void TTestChoiceOptions::SaveToIni(TIniFile& ini, const std::string& section) {
  std::string joined;
  // Items are joined with '|', so {"a","b","c"} is saved as "a|b|c".
  for (size_t i = 0; i < Items.size(); ++i) joined += (i ? "|" : "") + Items[i];
  ini.WriteString(section, "Items", joined);
}

void TTestChoiceOptions::LoadFromIni(TIniFile& ini, const std::string& section) {
  // Items is cleared first, so a load replaces the list instead of adding to it. An empty or
  // missing value leaves Items empty, because getline finds nothing to read.
  Items.clear();
  std::string value = ini.ReadString(section, "Items", "");
  std::stringstream in(value);
  for (std::string item; std::getline(in, item, '|');) Items.push_back(item);
}

bool TTestChoiceOptions::Equals(const TDataConvertModel& other) const {
  auto* o = dynamic_cast<const TTestChoiceOptions*>(&other);
  // Only Items is compared; the base-class fields are not.
  return o && Items == o->Items;
}

void EngineTest::SetUp() {
  // The process id and the counter together give a folder name that no other test in this process
  // uses and that no other test process running at the same time uses. remove_all clears anything
  // left from an earlier run with the same pid.
  static std::atomic<int> counter{0};
  Dir = (fs::temp_directory_path() / ("engine_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++)))
            .string();
  fs::remove_all(Dir);
  fs::create_directories(Dir + "/home/Documents");
  // The third argument 1 overwrites the existing variables. Settings, recent lists and the default
  // Documents folder (see SaveDialogNameRules) then fall inside Dir.
  setenv("HOME", (Dir + "/home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (Dir + "/home/.config").c_str(), 1);
  setenv("XDG_DOCUMENTS_DIR", (Dir + "/home/Documents").c_str(), 1);
  ResetSystemCodePage();
  TTestSourceOptions::BadFolder = Dir;
  MemTables().clear();
  RegisterEngineClasses();
  // The names follow the "U<name>.T<name>" form that QualifiedName builds, as ProgramFactoryTables
  // shows for JsonSourceOptions. This lets the class name "TestSourceOptions" given to
  // RegisterClassName resolve to the double.
  TRttiUtil::RegisterClass<TTestSourceOptions>("UTestSourceOptions.TTestSourceOptions");
  TRttiUtil::RegisterClass<TTestFileDestOptions>("UTestFileDestOptions.TTestFileDestOptions");
  TRttiUtil::RegisterClass<TTestChoiceOptions>("UTestChoiceOptions.TTestChoiceOptions");
  Factory = std::make_unique<TConvertSessionObjectFactory>();
  Factory->RegisterExtension(".tif", "MemToFile");
  Factory->RegisterExtension(".tin", "MemSetToFile");
  // Each setting gives the recent-list subkey, the file filter, the default extension and the
  // section name. RecentListKeepsTenMostRecentFirst reads the "Test1To1List" subkey, and the
  // section "Load" is the [Load] section written in saved files.
  Factory->RegisterSessionFileSetting("MemToFile", {"Test1To1List", "Test (*.tif)|*.tif", "tif", "Load"});
  Factory->RegisterSessionFileSetting("MemSetToFile", {"TestNTo1List", "Test (*.tin)|*.tin", "tin", "Load"});
  Factory->RegisterClassName("SourceOptions", "Mem", "TestSourceOptions");
  Factory->RegisterClassName("SourceSetChoiceOptions", "Mem", "TestChoiceOptions");
  Factory->RegisterClassName("DestOptions", "File", "TestFileDestOptions");
  SetSessionObjectFactory(Factory.get());
}

void EngineTest::TearDown() {
  // The global factory is reset before the fixture, and with it Factory, is destroyed, so nothing
  // global keeps pointing at the deleted object.
  SetSessionObjectFactory(nullptr);
  // The error_code overload of remove_all reports failures in ec instead of throwing out of
  // TearDown.
  std::error_code ec;
  fs::remove_all(Dir, ec);
}

std::string EngineTest::Read(const std::string& path) {
  // Binary mode keeps CRLF bytes as they are, so tests can compare the exact bytes written.
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// For example, "[t] x\r\ny\r\n[u] z\r\n" gives {"x\r\ny", "z"}.
std::vector<std::string> EngineTest::LogLines(const std::string& path) {
  std::vector<std::string> lines;
  std::string text = Read(path);
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    // A logged text may itself hold CRLF: continuation lines carry no stamp.
    if (!line.empty() && line[0] == '[') {
      // A line that starts with '[' but holds no "] " is kept whole.
      size_t close = line.find("] ");
      lines.push_back(close == std::string::npos ? line : line.substr(close + 2));
    } else if (!lines.empty()) {
      // Puts back the CRLF that the split removed, so a logged text that spans several lines
      // compares as one entry.
      lines.back() += "\r\n" + line;
    } else {
      // An unstamped first line has no earlier entry to join, so it becomes an entry of its own.
      lines.push_back(line);
    }
    // Skips the two CRLF bytes. When no CRLF is left, end is the text size, so pos passes the end
    // and the loop stops; a final CRLF therefore adds no empty entry.
    pos = end + 2;
  }
  return lines;
}
