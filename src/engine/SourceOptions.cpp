/*
 * Keeps a source's column selection and turns it into the reader and table structure used by a
 * run. The selection is held both as 0-based indexes and as names; the ini form stores 1-based
 * numbers, and Equals treats every way of writing "all columns" as equal. PrepareConvert samples
 * the source, drops a stale selection, defaults to all columns, names the table columns and
 * configures the reader. GetDataReader later wraps that reader for a column subset.
 */
#include "engine/SourceOptions.h"

#include <climits>
#include <cstdlib>

#include "engine/DataReader.h"
#include "engine/OptionList.h"
#include "engine/TableStruct.h"
#include "infra/Exception.h"
#include "infra/IniFile.h"
#include "infra/IniValue.h"
#include "infra/StrUtil.h"

namespace {

constexpr int kSampleRowCount = 10;
// 1 << 20 bytes is 1 MiB; LoadColumns keeps only this prefix of each sample value.
constexpr std::size_t kSampleValueBytes = 1u << 20;

// An empty stored value is an empty list (so an unchanged session compares
// equal after a save and a load).
std::vector<std::string> ReadList(TIniFile& ini, const std::string& section, const char* key) {
  std::string value = ini.ReadString(section, key, "");
  if (Trim(value).empty()) return {};
  return SplitOptionList(value);
}

// Rows are joined with CR LF and only the ends of the result are trimmed; AllColumnsSelected
// compares selections in this joined form.
std::string JoinLines(const std::vector<std::string>& items) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) out += "\r\n";
    out += items[i];
  }
  return std::string(Trim(out));
}

}  // namespace

TSourceOptions::TSourceOptions() = default;
TSourceOptions::~TSourceOptions() = default;

void TSourceOptions::SaveToIni(TIniFile& ini, const std::string& section) {
  std::vector<std::string> numbers;
  numbers.reserve(SelectedColumns.size());
  // Stored 1-based, so index 0 is written as "1".
  for (int index : SelectedColumns) numbers.push_back(std::to_string(index + 1));
  ini.WriteString(section, "Columns", JoinOptionList(numbers));
  // Names holding "|" or line breaks are kept encoded (see OptionList.h).
  const std::string encodedKey = EncodedKey("SelectedColumnNames");
  // The flag key is written only beside encoded names and is removed otherwise, so LoadFromIni
  // never decodes plain names.
  if (ListNeedsEncoding(SelectedColumnNames, "|")) {
    std::vector<std::string> encoded;
    for (const std::string& name : SelectedColumnNames) encoded.push_back(EncodeListItem(name));
    ini.WriteString(section, "SelectedColumnNames", JoinOptionList(encoded));
    ini.WriteString(section, encodedKey, "1");
  } else {
    ini.WriteString(section, "SelectedColumnNames", JoinOptionList(SelectedColumnNames));
    if (ini.ValueExists(section, encodedKey)) ini.DeleteKey(section, encodedKey);
  }
  ini.WriteBool(section, "MapColumns", MapColumns);
}

void TSourceOptions::LoadFromIni(TIniFile& ini, const std::string& section) {
  SelectedColumns.clear();
  for (auto& piece : ReadList(ini, section, "Columns")) {
    std::string_view text = Trim(piece);
    char* end = nullptr;
    std::string copy(text);
    long number = std::strtol(copy.c_str(), &end, 10);
    // Each trimmed piece must be a whole decimal number from 1 to INT_MAX; "0", "2x" or an empty
    // piece raises an invalid-value error for the Columns key.
    if (copy.empty() || *end != '\0' || number < 1 || number > INT_MAX)
      RaiseInvalidValue(ini, section, "Columns", "column numbers of at least 1 joined by \"|\"");
    // Back to 0-based, so "3" in the file becomes index 2.
    SelectedColumns.push_back(static_cast<int>(number) - 1);
  }
  SelectedColumnNames = ReadList(ini, section, "SelectedColumnNames");
  if (ini.ReadString(section, EncodedKey("SelectedColumnNames"), "") == "1")
    for (std::string& name : SelectedColumnNames) name = DecodeListItem(name);
  MapColumns = ReadCheckedBool(ini, section, "MapColumns", false);
}

namespace {

// Every column of the source, in its order: what a session that stores no
// selection means (written by hand, "MapColumns=0" and empty lists), and what
// the columns map stores when nothing was left out.
bool SelectsEveryColumnInOrder(const TSourceOptions& s) {
  // Nothing stored at all means every column.
  if (s.SelectedColumns.empty() && s.SelectedColumnNames.empty()) return true;
  const std::size_t n = s.ColumnNames.size();
  // Otherwise the indexes must be exactly 0..n-1 of the loaded ColumnNames, and the names, if any,
  // must equal ColumnNames. With no columns loaded, only the empty case counts.
  if (n == 0 || s.SelectedColumns.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (s.SelectedColumns[i] != static_cast<int>(i)) return false;
  return s.SelectedColumnNames.empty() || s.SelectedColumnNames == s.ColumnNames;
}

}  // namespace

bool TSourceOptions::Equals(const TDataConvertModel& other) const {
  auto* o = dynamic_cast<const TSourceOptions*>(&other);
  if (!o) return false;
  // The same columns written two ways is no change of the session.
  if (SelectsEveryColumnInOrder(*this) && SelectsEveryColumnInOrder(*o)) return true;
  // Otherwise every stored part must match, order included; ColumnNames and SampleRows take no
  // part in the comparison.
  return SelectedColumns == o->SelectedColumns && SelectedColumnNames == o->SelectedColumnNames &&
         MapColumns == o->MapColumns;
}

// Refills ColumnNames and SampleRows from a fresh sample read. The reader is closed on both a
// normal and a failing exit, and the exception is rethrown.
void TSourceOptions::LoadColumns() {
  TDataReader* reader = Reader();
  ColumnNames.clear();
  SampleRows.clear();
  reader->OpenForSample(kSampleRowCount);
  try {
    int count = reader->ColumnCount();
    for (int i = 0; i < count; ++i) ColumnNames.push_back(reader->GetColumnName(i));
    // The loop stops at 10 kept rows. Broken records are stepped over without counting, so more
    // records than that may be read. Next runs for every record, so a broken one never stalls the
    // loop.
    while (static_cast<int>(SampleRows.size()) < kSampleRowCount && reader->HasNext()) {
      // A broken record has no values to learn column types from.
      if (!reader->RecordBroken()) {
        TSampleRow row;
        row.reserve(count);
        // A sample shows what a value looks like; a huge one is not kept
        // whole beside the record being written.
        for (int i = 0; i < count; ++i) row.emplace_back(reader->GetValue(i).substr(0, kSampleValueBytes));
        SampleRows.push_back(std::move(row));
      }
      reader->Next();
    }
  } catch (...) {
    reader->Close();
    throw;
  }
  reader->Close();
}

std::string TSourceOptions::Describe() const { return TDataConvertModel::Describe() + "\r\nSource:" + GetSourceName(); }

void TSourceOptions::CreateTableStruct() { FTableStruct = std::make_unique<TTableStruct>(); }

TTableStruct* TSourceOptions::TableStruct() {
  // Created lazily through the virtual CreateTableStruct, so a derived source can supply its own
  // structure.
  if (!FTableStruct) CreateTableStruct();
  return FTableStruct.get();
}

TDataReader* TSourceOptions::Reader() {
  if (!FDataReader) CreateDataReader();
  return FDataReader.get();
}

bool TSourceOptions::AllColumnsSelected() const {
  // With names stored, all columns count as selected when the joined names equal the joined column
  // names. Otherwise only the index count is compared, e.g. indexes {2,0,1} of three columns count
  // as all.
  if (!SelectedColumnNames.empty()) return JoinLines(SelectedColumnNames) == JoinLines(ColumnNames);
  return SelectedColumns.size() == ColumnNames.size();
}

TDataReader* TSourceOptions::GetDataReader() {
  if (AllColumnsSelected()) return Reader();
  if (!SelectedColumnNames.empty()) {
    SelectedColumns.clear();
    // Stored names take precedence over stored indexes: each name is looked up in the current
    // ColumnNames, and a missing name gives -1.
    for (auto& name : SelectedColumnNames) SelectedColumns.push_back(IndexOfColumn(name));
  }
  // A stored index beyond this source's columns reads as an empty column
  // rather than past the reader's values.
  FReaderIndexes = SelectedColumns;
  for (int& index : FReaderIndexes)
    if (index >= static_cast<int>(ColumnNames.size())) index = -1;
  // The adapter gets the address of FReaderIndexes, a member of this object, rather than a copy.
  return FColumnAdapter.Wrap(Reader(), &FReaderIndexes);
}

void TSourceOptions::ReconfigDataReader() { ConfigDataReader(); }

void TSourceOptions::UpdateTableStruct(const std::vector<std::string>& selectedNames) {
  TableStruct()->SetColumnNames(selectedNames);
}

std::vector<std::string> TSourceOptions::GetSelectedColumnNames() const {
  // Stored names take precedence; otherwise names come from the indexes, with an empty name for an
  // index outside ColumnNames.
  if (!SelectedColumnNames.empty()) return SelectedColumnNames;
  std::vector<std::string> names;
  for (int index : SelectedColumns)
    names.push_back(index >= 0 && index < static_cast<int>(ColumnNames.size()) ? ColumnNames[index] : std::string());
  return names;
}

void TSourceOptions::CheckSelection() {
  // A selection pointing past the loaded columns is dropped whole, indexes and names, so
  // PrepareConvert then selects all columns.
  for (int index : SelectedColumns)
    if (index >= static_cast<int>(ColumnNames.size())) {
      SelectedColumns.clear();
      SelectedColumnNames.clear();
      return;
    }
}

int TSourceOptions::IndexOfColumn(std::string_view name) const {
  for (size_t i = 0; i < ColumnNames.size(); ++i)
    if (ColumnNames[i] == name) return static_cast<int>(i);
  // The exact match is tried first over all columns, then the SameText match.
  for (size_t i = 0; i < ColumnNames.size(); ++i)
    if (SameText(ColumnNames[i], name)) return static_cast<int>(i);
  return -1;
}

void TSourceOptions::RefreshTableStruct() { UpdateTableStruct(GetSelectedColumnNames()); }

void TSourceOptions::SelectAllColumns() {
  SelectedColumns.clear();
  for (size_t i = 0; i < ColumnNames.size(); ++i) SelectedColumns.push_back(static_cast<int>(i));
  SelectedColumnNames = ColumnNames;
}

void TSourceOptions::PrepareConvert() {
  BeforePrepare();
  LoadColumns();
  CheckSelection();
  // CheckSelection and the all-columns default both rely on the ColumnNames that LoadColumns has
  // just loaded.
  if (SelectedColumns.empty() && SelectedColumnNames.empty()) SelectAllColumns();
  UpdateTableStruct(GetSelectedColumnNames());
  ConfigDataReader();
}
