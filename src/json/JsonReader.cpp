/*
 * Turns a JSON file into rows and columns. Open takes an object reader (a streamed one for a whole
 * document when StreamDocuments asks, else the shared one from TJsonNodeCache), follows DataItem
 * to the container, counts records and rows, and collects columns into a tree of path nodes that
 * carry column numbers. Each row's values are flattened through the same tree into slots:
 * FRowSlots for the record, FRecordOnSlots for the current RecordOn element, which win in
 * GetFieldValue. Next walks a record's RecordOn elements before the next record; in child-table
 * mode a record's arrays go to FChildRows instead of columns.
 */
#include "json/JsonReader.h"

#include <algorithm>
#include <charconv>

#include "infra/Log.h"
#include "infra/RttiUtil.h"
#include "infra/StrUtil.h"
#include "json/CompressedInput.h"
#include "json/JsonNodeCache.h"
#include "json/NameFold.h"
#include "json/StreamedJsonObjectReader.h"

namespace {

// In flat mode only the first 20 elements of an array get columns, named by position through
// kIndexNames: "tags/0" to "tags/19".
constexpr int kMaxArrayItems = 20;
// Records read one at a time are sampled this far for columns, unless a whole streamed document's
// columns are wanted.
constexpr int kColumnSampleRecords = 50;

const char* const kIndexNames[kMaxArrayItems] = {"0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",
                                                 "10", "11", "12", "13", "14", "15", "16", "17", "18", "19"};

bool IsObject(const TdwsJSONValue* v) { return v && v->Kind() == jvtObject; }
bool IsArray(const TdwsJSONValue* v) { return v && v->Kind() == jvtArray; }

// The whole text must be a decimal integer: "3" gives 3, "-1" gives -1, "3x" or an empty index
// raises EError.
std::int64_t ParseIndex(const std::string& text) {
  std::int64_t v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size())
    throw EError("'" + text + "' is not a valid integer value");
  return v;
}

}  // namespace

TJsonReader::TJsonReader() { FHeader = true; }
TJsonReader::~TJsonReader() = default;

// An empty DataItem or "[]" names the file's own records.
bool TJsonReader::IsTopLevelItem() const { return DataItem.empty() || DataItem == "[]"; }

// When true, FContainer is the current record's root, parsed from the object reader's text, not an
// array holding all records.
bool TJsonReader::IsRecordsOfFile() const {
  return FStreamed || (IsTopLevelItem() && FObjectReader && FObjectReader->IsMultiRecord());
}

// A record of a line-based file is one object and nothing else: a line
// cut short, two values on one line or text after the object would lose
// data if read leniently, so such a record is rejected whole.
bool TJsonReader::ParseRecordText() {
  // Cleared first, so a failed record leaves no container from the record before.
  FContainer = nullptr;
  FBroken = false;
  FBrokenError.clear();
  const std::string_view text = TrimJsonText(FObjectReader->CurrentText());
  std::string error;
  if (FObjectReader->CurrentTooLong()) {
    // Rejected unread: only its head was kept.
    FRecordDoc.Clear();
    FBroken = true;
    FBrokenError = RecordTooLongNote(FObjectReader->RecordLimit()) + ", on line " +
                   std::to_string(FObjectReader->CurrentTextLine());
    TLog::GetLogger()->Debug("TJsonReader.ParseRecordText, " + FBrokenError);
    return false;
  }
  try {
    // Records read one at a time are parsed where they lie: the object
    // reader keeps the text until the next record, as the values need.
    const bool found =
        IsRecordsOfFile() ? FRecordDoc.ParseBorrowed(text, jdoOverwrite) : FRecordDoc.Parse(text, jdoOverwrite);
    if (!found) {
      error = text.empty() ? std::string("No JSON object")
                           : "Invalid value start character \"" + std::string(1, text.front()) + "\"";
    } else if (FRecordDoc.Root()->Kind() != jvtObject) {
      error = std::string("A ") + JSONValueTypeName(FRecordDoc.Root()->Kind()) + " where a JSON object was expected";
    } else {
      const std::string_view parsed = FRecordDoc.Text();
      std::size_t rest = FRecordDoc.TrailingStart();
      // Records written as array elements end with a comma: "{...},".
      if (rest < parsed.size() && parsed[rest] == ',') {
        // Only a comma followed by nothing but blanks and comments is accepted: "{...}," passes,
        // "{...}, {...}" is text after the object.
        const std::size_t after = SkipBlanksAndComments(parsed, rest + 1);
        if (after == parsed.size()) rest = after;
      }
      if (rest < parsed.size()) error = "Text after the JSON object, at " + TextPosition(parsed, rest);
    }
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (error.empty()) {
    FContainer = FRecordDoc.Root();
    return true;
  }
  FRecordDoc.Clear();
  FBroken = true;
  // The error and the line the record starts on, joined by CRLF, are what the run reports for the
  // rejected record.
  FBrokenError = error + "\r\nCan not parse JSON on line " + std::to_string(FObjectReader->CurrentTextLine());
  TLogger* log = TLog::GetLogger();
  log->Debug("TJsonReader.ParseRecordText, " + FBrokenError);
  log->Debug("Text: " + FObjectReader->CurrentText());
  return false;
}

void TJsonReader::LocateDataItemContainer() {
  try {
    FElementFrom = nullptr;
    FContainer = FObjectReader->FirstValue();
    FItemName.clear();
    FLastSegment.clear();
    // Segments are split on "|" and each may carry "^"-separated indexes: "items^2|tags" takes
    // member items, its element 2, then that element's member tags.
    const std::vector<std::string> segments =
        DataItem.empty() ? std::vector<std::string>() : SplitString(DataItem, '|');
    for (std::size_t s = 0; s < segments.size(); ++s) {
      const std::string& segment = segments[s];
      FItemName = segment;
      FLastSegment = segment;
      // These keep the container as it is; their text still stays in FItemName and FLastSegment.
      if (segment == "{}" || segment == "[]") continue;
      std::vector<std::string> indexes;
      const std::size_t caret = segment.find('^');
      // The stream found the container; only the names are taken here.
      if (FStreamed) {
        if (caret != std::string::npos) FItemName = segment.substr(0, caret);
        continue;
      }
      if (caret != std::string::npos) {
        FItemName = segment.substr(0, caret);
        indexes = SplitString(std::string_view(segment).substr(caret + 1), '^');
        // In a file of records the first index of the first segment also chooses the record; its
        // parsed root becomes the container, and a broken record raises its error.
        if (s == 0 && FObjectReader->IsMultiRecord()) {
          FObjectReader->GotoRecord(ParseIndex(indexes[0]));
          if (!ParseRecordText()) throw EError(FBrokenError);
        }
      }
      if (FItemName != "{}" && FItemName != "[]") FContainer = Unlazy(JSONGetItem(FContainer, FItemName));
      for (const std::string& index : indexes) {
        const std::int64_t i = ParseIndex(index);
        if (IsArray(FContainer))
          FContainer = Unlazy(FContainer->ElementAt(static_cast<int>(std::clamp<std::int64_t>(i, -1, INT32_MAX))));
      }
    }
    if (FStreamed) {
      // Like a file of records: the first one stands for the container.
      FContainer = nullptr;
      if (FObjectReader->RecordCount() > 0) {
        FObjectReader->GotoRecord(0);
        ParseRecordText();
      }
      return;
    }
    UnlazyContainer();
  } catch (const std::exception& e) {
    TLog::GetLogger()->Debug(std::string("JsonReader.LocateDataItemContainer: ") + e.what());
    throw;
  }
}

namespace {
// Searches depth-first through non-immediate elements and stops at the first lazy one.
bool HoldsLazy(const TdwsJSONValue* v) {
  for (int i = 0; i < v->ElementCount(); ++i) {
    const TdwsJSONValue* e = v->ElementAt(i);
    if (e->IsLazy() || (!e->IsImmediate() && HoldsLazy(e))) return true;
  }
  return false;
}
}  // namespace

// The records of a whole document from the stream, when it can be read so;
// otherwise (not a whole document, or one that must be read whole) nothing.
std::shared_ptr<TJsonObjectReader> TJsonReader::OpenStreamed() {
  // Streaming applies only to a whole document the cache does not already hold parsed; nullptr
  // sends Open to the cached reader.
  if (!TJsonNodeCache::IsWholeDocument(FFileName) || TJsonNodeCache::HoldsDocument(FFileName)) return nullptr;
  std::shared_ptr<TStreamedJsonObjectReader> reader = TStreamedJsonObjectReader::Get(FFileName, DataItem, &FWork);
  if (reader->Streamable()) return reader;
  TLogger* log = TLog::GetLogger();
  const std::string note = "File \"" + FFileName + "\" is read whole, not record by record: " + reader->Problem() + ".";
  log->Info(note);
  // Read whole, the document is one record: it may not outgrow the limit.
  const std::int64_t limit = reader->RecordLimit();
  // The limit is checked against the file through OriginalSizeOver; a limit of 0 means none.
  if (limit > 0 && OriginalSizeOver(FFileName, limit))
    throw EError("File \"" + FFileName + "\": " + RecordTooLongNote(limit) + ", on line 1 (the document is read whole: " +
                 reader->Problem() + ").");
  return nullptr;
}

// A lazy value on the data item's path: the path goes on in its tree.
const TdwsJSONValue* TJsonReader::Unlazy(const TdwsJSONValue* value) {
  // The parsed tree belongs to FContainerDoc.
  return value && value->IsLazy() ? FContainerDoc.ParseLazy(value) : value;
}

// Lazy values may only remain as elements of an array container, which are
// its records, read one at a time through ElementOf. A single record that
// holds lazy values is parsed whole.
void TJsonReader::UnlazyContainer() {
  // Nothing to do for no container, an array (its lazy elements are its records), an immediate
  // value or a tree with no lazy parts; otherwise the value is written out as JSON and parsed
  // again whole into FContainerDoc.
  if (!FContainer || IsArray(FContainer) || FContainer->IsImmediate() || !HoldsLazy(FContainer)) return;
  std::string text;
  FContainer->AppendJSON(text);
  FContainerDoc.ParseOwned(std::move(text), jdoOverwrite);
  FContainer = FContainerDoc.Root();
}

// The element's tree; a lazy one stays parsed until another is asked for.
const TdwsJSONValue* TJsonReader::ElementOf(const TdwsJSONValue* array, int64_t index) {
  const TdwsJSONValue* e = array->ElementAt(static_cast<int>(index));
  if (!e || !e->IsLazy()) return e;
  // FElementFrom is cleared before parsing, so a parse that throws leaves no stale match.
  // FElementDoc holds one element at a time: asking the same element again reuses it, another lazy
  // one replaces it.
  if (e != FElementFrom) {
    FElementFrom = nullptr;
    FElementDoc.ParseLazy(e, jdoOverwrite);
    FElementFrom = e;
  }
  return FElementDoc.Root();
}

const TdwsJSONValue* TJsonReader::LocateRecordOnContainer(const TdwsJSONValue* record) const {
  if (RecordOn.empty()) return nullptr;
  try {
    // Every step but the last goes into the first element of an array: "orders/items" on
    // {"orders":[{"items":[...]}]} reaches the first order's items.
    const std::vector<std::string> parts = SplitString(FRecordOnPath, '/');
    const TdwsJSONValue* node = record;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      node = JSONGetItem(node, parts[i]);
      if (i + 1 < parts.size() && IsArray(node)) node = node->ElementAt(0);
    }
    return node;
  } catch (const std::exception& e) {
    TLog::GetLogger()->Debug(std::string("JsonReader.LocateRecordOnContainer: ") + e.what());
    throw;
  }
}

const TdwsJSONValue* TJsonReader::RecordNodeAt(int64_t index) {
  // An array container whose element is an object gives that element; otherwise (a record of the
  // file, or an array of scalars) the container itself is the record.
  if (IsArray(FContainer) && IsObject(FContainer->ElementAt(static_cast<int>(index))))
    return ElementOf(FContainer, index);
  return FContainer;
}

int64_t TJsonReader::CountRecordOn(const TdwsJSONValue* c) const {
  // An array of objects gives its length; anything else, an empty array or a missing value
  // included, counts as one row.
  if (IsArray(c) && c->ElementCount() > 0 && IsObject(c->ElementAt(0))) return c->ElementCount();
  return 1;
}

void TJsonReader::ComputeCounts() {
  if (FStreamed) {
    FContainerCount = FObjectReader->RecordCount();
  } else if (IsArray(FContainer)) {
    const int n = FContainer->ElementCount();
    // An empty array holds no record (not one empty record).
    FContainerCount = n == 0 ? 0 : IsObject(FContainer->ElementAt(0)) ? n : 1;
  } else {
    FContainerCount = IsTopLevelItem() ? FObjectReader->RecordCount() : 1;
  }
  FRowCountUnknown = false;
  if (RecordOn.empty() || FContainerCount <= 0) {
    // Without RecordOn each record is one row.
    FTotalRecords = FContainerCount;
  } else if (FStreamed) {
    // The run stops after the counted rows: count every record's elements,
    // as for a document in memory, one record at a time.
    FTotalRecords = 0;
    FObjectReader->Reset();
    for (int64_t i = 0; i < FContainerCount && FObjectReader->HasMoreRecords(); ++i) {
      FObjectReader->ReadNext();
      // A broken record still counts as the one row on which it is rejected, as does an empty
      // array: records with 2 elements, a broken one and 4 elements give 2 + 1 + 4 = 7 rows.
      FTotalRecords += ParseRecordText() ? CountRecordOn(LocateRecordOnContainer(FContainer)) : 1;
      FWork.Step(i + 1, FContainerCount);
    }
    // The count leaves the reader at the end; the run starts again at record 0.
    FObjectReader->GotoRecord(0);
    ParseRecordText();
  } else if (IsRecordsOfFile()) {
    // Records are read one at a time: the product is only an estimate.
    FTotalRecords = FContainerCount * CountRecordOn(LocateRecordOnContainer(RecordNodeAt(0)));
    // E.g. 100 records with 3 elements in the first give 300.
    FRowCountUnknown = true;
  } else {
    // The tree is in memory: count every record's elements.
    FTotalRecords = 0;
    for (int64_t i = 0; i < FContainerCount; ++i) {
      FTotalRecords += CountRecordOn(LocateRecordOnContainer(RecordNodeAt(i)));
      FWork.Step(i + 1, FContainerCount);
    }
  }
  FRecordNode = RecordNodeAt(0);
  FRecordOnContainer = LocateRecordOnContainer(FRecordNode);
  FRecordOnCount = CountRecordOn(FRecordOnContainer);
}

void TJsonReader::Open() {
  DescribeFile();
  std::shared_ptr<TJsonObjectReader> objectReader = StreamDocuments ? OpenStreamed() : nullptr;
  FStreamed = objectReader != nullptr;
  if (!objectReader) objectReader = TJsonNodeCache::GetReader(FFileName, &FWork);
  // Every setting that shapes the columns goes into this text, one per line; compared with
  // FOpenedWith, it tells whether the columns already found still hold.
  std::string settings = DataItem + '\n' + std::to_string(SubLevel) + '\n' + RecordOn + '\n' + ArrayDataMode;
  for (const std::string& wanted : WantedColumns) settings += '\n' + wanted;
  if (GrowColumns) settings += "\ngrow";
  // A session opens its reader for columns and samples before the run:
  // the same document with the same settings keeps what was found, since
  // finding the columns of a whole document reads every record. So does a
  // streamed document whose columns came from all its records; a sample of
  // records, or columns that grew while reading, are found again.
  const bool wholeDocumentColumns = FStreamed && WantedColumns.empty() && !GrowColumns;
  // A file of records is set up again on each Open, except a streamed document whose columns came
  // from all its records.
  if (objectReader == FObjectReader && (!objectReader->IsMultiRecord() || wholeDocumentColumns) &&
      settings == FOpenedWith) {
    if (FTotalRecords > 0) {
      // GotoIndex(1) returns to the first row without collecting columns again.
      GotoIndex(1);
    } else {
      FRowIndex = FContainerIndex = FRecordOnIndex = 0;
    }
    return;
  }
  // Emptied first, so an Open that throws midway never matches on the next call.
  FOpenedWith.clear();
  FObjectReader = std::move(objectReader);
  FRowIndex = 0;
  FColumns.clear();
  FTopNames.clear();
  // The list starts with the record's own empty path.
  FArrayNames.assign(1, std::string());
  FNodes.clear();
  // Node 0 is the root, with an empty path.
  FNodes.emplace_back();
  FColumnByLowerName.clear();
  FRowSlots.clear();
  FRecordOnSlots.clear();
  FFlatMode = ArrayDataMode == kFlatArrayItems;
  // Child tables only without RecordOn; with RecordOn arrays are flattened into columns.
  FChildMode = ArrayDataMode == kChildTables && RecordOn.empty();
  FChildRows.Reset();
  FRecordOnPath = RecordOn;
  // A RecordOn without "/" may use dots: "orders.items" becomes "orders/items".
  if (RecordOn.find('/') == std::string::npos) std::replace(FRecordOnPath.begin(), FRecordOnPath.end(), '.', '/');
  FRecordOnNode = -1;
  // A first guess, replaced by the level at which CollectColumns first meets the RecordOn array.
  FRecordOnLevel = SubLevel - 2;
  FRecordOnLevelSeen = false;
  FContainer = FRecordNode = FRecordOnContainer = nullptr;
  FContainerIndex = FRecordOnIndex = 0;
  FContainerCount = FTotalRecords = 0;
  FRecordOnCount = 1;
  FBroken = false;

  LocateDataItemContainer();
  ComputeCounts();
  if (FTotalRecords <= 0) {
    FOpenedWith = std::move(settings);
    return;
  }

  if (!RecordOn.empty()) {
    int node = 0;
    // The RecordOn node exists before columns are collected, so CollectColumns can tell its array
    // from others.
    for (const std::string& part : SplitString(FRecordOnPath, '/')) node = GetOrCreateChild(node, part);
    FRecordOnNode = node;
  }
  if (IsRecordsOfFile()) {
    FObjectReader->Reset();
    // A whole document's columns are those of all its records, unless the
    // caller names the columns it wants or lets them grow while reading.
    const std::int64_t sample = wholeDocumentColumns ? INT64_MAX : kColumnSampleRecords;
    // Broken records show no columns; the run rejects them one by one.
    for (std::int64_t k = 0; k < sample && FObjectReader->HasMoreRecords(); ++k) {
      // Progress is reported only on a full scan.
      if (sample > kColumnSampleRecords) FWork.Step(k, FObjectReader->RecordCount());
      FObjectReader->ReadNext();
      if (ParseRecordText()) CollectColumns(0, FRecordDoc.Root(), SubLevel);
    }
    // Sampling moved the reader; the first record is made current again.
    FObjectReader->GotoRecord(0);
    ParseRecordText();
  } else {
    // A document in memory: columns come from the container, which for an array of objects takes
    // every element.
    CollectColumns(0, FContainer, SubLevel);
  }

  AddWantedColumns();

  // FTopNames holds "{}" for records, or the member names of an object container.
  if (IsTopLevelItem() || FStreamed) {
    FTopNames.emplace_back("{}");
  } else if (IsObject(FContainer)) {
    for (int i = 0; i < FContainer->ElementCount(); ++i) FTopNames.emplace_back(FContainer->NameViewAt(i));
  } else if (IsArray(FContainer) && FContainer->ElementCount() > 0 && IsObject(FContainer->ElementAt(0))) {
    FTopNames.emplace_back("{}");
  }
  // Slots are sized once all columns are known, one per column.
  FRowSlots.resize(FColumns.size());
  FRecordOnSlots.resize(FColumns.size());
  PrepareFirstRow();
  FOpenedWith = std::move(settings);
}

void TJsonReader::PrepareFirstRow() {
  FRowIndex = 0;
  FContainerIndex = 0;
  FRecordOnIndex = 0;
  FRecordNode = RecordNodeAt(0);
  FRecordOnContainer = LocateRecordOnContainer(FRecordNode);
  FRecordOnCount = CountRecordOn(FRecordOnContainer);
  ReadRowValues();
  if (!RecordOn.empty()) ReadRecordOnValues();
}

// n counts rows from 1: GotoIndex(1) is the first row, since SkipInMemory is given n - 1.
void TJsonReader::GotoIndex(int64_t n) {
  ClearSlots(FRowSlots);
  ClearSlots(FRecordOnSlots);
  FBroken = false;
  if (FContainerCount <= 0 || FTotalRecords <= 0) return;
  if (IsRecordsOfFile()) {
    FObjectReader->GotoRecord(0);
    ParseRecordText();
  }
  PrepareFirstRow();
  // A tree in memory is skipped by counting; a file of records is read through Next, as each
  // record must be parsed.
  if (!IsRecordsOfFile()) {
    SkipInMemory(n - 1);
    return;
  }
  while (FRowIndex < n - 1 && HasNext()) Next();
}

// The same positions as calling Next, without flattening the rows passed.
void TJsonReader::SkipInMemory(int64_t target) {
  if (FRowIndex >= target) return;
  bool moved = false;
  for (;;) {
    // left is how many more RecordOn rows the current record has after this one; 0 without
    // RecordOn.
    const int64_t left = RecordOn.empty() ? 0 : FRecordOnCount - 1 - FRecordOnIndex;
    // E.g. at row 0 of a record with 3 elements, target 5: left 2 is too few, so row 3 starts
    // record 1; with 4 elements there, left 3 covers the 2 more, and row 5 is its element 2.
    if (target - FRowIndex <= left) {
      FRecordOnIndex += target - FRowIndex;
      FRowIndex = target;
      // The record's own values are read again only when the target lies in another record than
      // the start.
      if (moved) ReadRowValues();
      ReadRecordOnValues();
      return;
    }
    moved = true;
    FRowIndex += left + 1;
    ++FContainerIndex;
    FRecordOnIndex = 0;
    FRecordOnCount = 1;
    // Past the last record the row has no values.
    if (FContainerIndex >= FContainerCount) {
      ClearSlots(FRowSlots);
      ClearSlots(FRecordOnSlots);
      return;
    }
    // Records passed over are only parsed when their elements count.
    if (!RecordOn.empty()) {
      FRecordNode = RecordNodeAt(FContainerIndex);
      FRecordOnContainer = LocateRecordOnContainer(FRecordNode);
      FRecordOnCount = CountRecordOn(FRecordOnContainer);
    }
    // The target is this record's first row.
    if (FRowIndex == target) {
      FRecordNode = RecordNodeAt(FContainerIndex);
      ReadRowValues();
      if (!RecordOn.empty()) ReadRecordOnValues();
      return;
    }
  }
}

void TJsonReader::Next() {
  if (!HasNext()) return;
  ++FRowIndex;
  // Rows within one record keep FRowSlots; only the element's slots are read again.
  if (!RecordOn.empty() && FRecordOnIndex + 1 < FRecordOnCount) {
    ++FRecordOnIndex;
    ReadRecordOnValues();
    return;
  }
  NextDataItem();
}

void TJsonReader::NextDataItem() {
  ClearSlots(FRowSlots);
  ClearSlots(FRecordOnSlots);
  FRecordOnIndex = 0;
  FRecordOnCount = 1;
  ++FContainerIndex;
  // Past the last record the slots stay empty.
  if (FContainerIndex >= FContainerCount) return;
  if (IsRecordsOfFile()) {
    FObjectReader->ReadNext();
    // A broken record still takes its row: its node is cleared, its slots stay empty and FBroken
    // tells the caller.
    if (!ParseRecordText()) {
      FRecordNode = FRecordOnContainer = nullptr;
      return;
    }
  }
  FRecordNode = RecordNodeAt(FContainerIndex);
  ReadRowValues();
  if (!RecordOn.empty()) {
    FRecordOnContainer = LocateRecordOnContainer(FRecordNode);
    FRecordOnCount = CountRecordOn(FRecordOnContainer);
    FRecordOnIndex = 0;
    ReadRecordOnValues();
  }
}

std::string_view TJsonReader::GetFieldValue(int i) {
  // An out-of-range column gives an empty view; a RecordOn value fills the column when present,
  // the record's own otherwise.
  if (i < 0 || i >= static_cast<int>(FRowSlots.size())) return {};
  if (!RecordOn.empty() && !FRecordOnSlots[i].View.empty()) return FRecordOnSlots[i].View;
  return FRowSlots[i].View;
}

std::string TJsonReader::BrokenRecordText() const {
  if (!FObjectReader) return {};
  if (!FObjectReader->CurrentTooLong()) return FObjectReader->CurrentText();
  return FObjectReader->CurrentText() + " ... " + RecordTooLongNote(FObjectReader->RecordLimit());
}

bool TJsonReader::TryDataItem(const std::string& path) {
  DataItem = path;
  Open();
  // DataItem is left set to the path tried.
  const bool found = !FColumns.empty();
  Close();
  return found;
}

std::string TJsonReader::GetFirstMemberName() {
  // With "{}" the container is the first value: the name is its first member, or "{}" for records
  // or an array of objects.
  DataItem = "{}";
  Open();
  std::string name = FTopNames.empty() ? std::string() : FTopNames.front();
  Close();
  return name;
}

// ------------------------------------------------------------ column paths

int TJsonReader::FindChild(int node, std::string_view name) {
  TPathNode& n = FNodes[node];
  const std::size_t count = n.Children.size();
  if (count == 0) return -1;
  // Records usually repeat their members in the same order.
  std::size_t k = n.Hint < count ? n.Hint : 0;
  if (EqualsLower(n.Children[k].Lower, name)) {
    n.Hint = k + 1;
    return n.Children[k].Node;
  }
  const std::uint32_t h = FoldHash(name);
  for (k = 0; k < count; ++k)
    if (n.Children[k].Hash == h && EqualsLower(n.Children[k].Lower, name)) {
      n.Hint = k + 1;
      return n.Children[k].Node;
    }
  return -1;
}

int TJsonReader::GetOrCreateChild(int node, std::string_view name) {
  const int found = FindChild(node, name);
  if (found >= 0) return found;
  TPathNode child;
  // Paths join names with "/": child "city" of "address" is "address/city"; the root's children
  // take the bare name.
  child.Path = FNodes[node].Path.empty() ? std::string(name) : FNodes[node].Path + "/" + std::string(name);
  const int id = static_cast<int>(FNodes.size());
  FNodes.push_back(std::move(child));
  // The parent is looked up again after the push_back, since growing FNodes may move it.
  TPathNode& parent = FNodes[node];
  parent.Children.push_back(TChild{LowerCase(name), FoldHash(name), id});
  // The next lookup under this node tries just after the new child.
  parent.Hint = parent.Children.size();
  return id;
}

void TJsonReader::AddColumn(int node) {
  TPathNode& n = FNodes[node];
  if (n.Column >= 0) return;
  // The root node, a scalar container, is named by FItemName. Names equal but for case share one
  // column: "Name" and "name" fill the same slot.
  const std::string& name = n.Path.empty() ? FItemName : n.Path;
  const std::string lower = LowerCase(name);
  const auto it = FColumnByLowerName.find(lower);
  if (it != FColumnByLowerName.end()) {
    n.Column = it->second;
    return;
  }
  n.Column = static_cast<int>(FColumns.size());
  FColumns.push_back(name);
  FColumnByLowerName.emplace(lower, n.Column);
}

void TJsonReader::AddArrayName(int node) {
  const std::string& path = FNodes[node].Path;
  if (std::find(FArrayNames.begin(), FArrayNames.end(), path) == FArrayNames.end()) FArrayNames.push_back(path);
}

void TJsonReader::CollectColumns(int node, const TdwsJSONValue* value, int level) {
  if (!value) return;
  switch (value->Kind()) {
    case jvtArray: {
      // An array at a named path other than RecordOn is a value of the record; the root
      // container's array and the RecordOn array hold records or rows.
      if (!FNodes[node].Path.empty() && node != FRecordOnNode) {
        CollectArrayColumns(node, value, level);
        return;
      }
      const int n = value->ElementCount();
      if (n == 0) return;
      if (node == FRecordOnNode && !FRecordOnLevelSeen) {
        FRecordOnLevel = level;
        FRecordOnLevelSeen = true;
      }
      // Records of the container and record-on elements may each hold
      // members the first one lacks: take the union over all of them.
      const bool all = (value == FContainer || node == FRecordOnNode) && IsObject(value->ElementAt(0));
      if (all) {
        for (int i = 0; i < n; ++i) CollectColumns(node, ElementOf(value, i), level);
      } else {
        // Otherwise the first element stands for all.
        CollectColumns(node, ElementOf(value, 0), level);
      }
      return;
    }
    case jvtObject:
      CollectObjectColumns(node, value, level);
      return;
    default:
      AddColumn(node);
      return;
  }
}

void TJsonReader::CollectObjectColumns(int node, const TdwsJSONValue* obj, int level) {
  const int n = obj->ElementCount();
  const TdwsJSONPair* pairs = obj->Pairs();
  for (int i = 0; i < n; ++i) {
    const TdwsJSONValue* v = &pairs[i].Value;
    // In child-table mode arrays become child rows, not columns.
    if (FChildMode && v->Kind() == jvtArray) continue;
    const int child = GetOrCreateChild(node, pairs[i].Name());
    // Below two levels, or for an immediate value, the member is one column holding nested values
    // as JSON text: {"a":{"b":1}} gives column "a" at SubLevel 1 and "a/b" at SubLevel 2.
    if (level < 2 || v->IsImmediate())
      AddColumn(child);
    else
      CollectColumns(child, v, level - 1);
  }
}

void TJsonReader::CollectArrayColumns(int node, const TdwsJSONValue* arr, int level) {
  const int n = arr->ElementCount();
  if (n == 0) return;
  const int limit = std::min(n, kMaxArrayItems);
  if (IsObject(arr->ElementAt(0))) {
    // An array of objects is named in FArrayNames once.
    AddArrayName(node);
    if (!FFlatMode) {
      // Not flat: the first element's members become columns under the array's path, one level
      // down.
      CollectColumns(node, arr->ElementAt(0), level - 1);
    } else {
      // Flat: each of the first 20 elements gets its own index child at the same level, e.g.
      // "items/0/price".
      for (int i = 0; i < limit; ++i) CollectColumns(GetOrCreateChild(node, kIndexNames[i]), arr->ElementAt(i), level);
    }
  } else if (!FFlatMode) {
    // An array of scalars is one column with the array's JSON text, or in flat mode one column per
    // position.
    AddColumn(node);
  } else {
    for (int i = 0; i < limit; ++i) AddColumn(GetOrCreateChild(node, kIndexNames[i]));
  }
}

// ------------------------------------------------------------ values

void TJsonReader::ClearSlots(std::vector<TSlot>& slots) {
  for (TSlot& s : slots) s.View = {};
  // A record's child rows go with its values.
  if (&slots == &FRowSlots) FChildRows.ClearRows();
}

void TJsonReader::Store(int node, const TdwsJSONValue* value, std::vector<TSlot>& slots) {
  const int col = FNodes[node].Column;
  // A column added after the slots were sized has no slot yet and is skipped.
  if (col < 0 || col >= static_cast<int>(slots.size())) return;
  TSlot& slot = slots[col];
  if (value->Kind() == jvtNull) {
    slot.View = NullValue();
  } else if (value->IsImmediate()) {
    slot.View = ImmediateText(value);
  } else {
    // A nested value is written as JSON into the slot's own string, which its view then refers to.
    slot.Own.clear();
    value->AppendJSON(slot.Own);
    slot.View = slot.Own;
  }
}

void TJsonReader::FlattenValue(int node, const TdwsJSONValue* value, int level, std::vector<TSlot>& slots) {
  if (!value) return;
  switch (value->Kind()) {
    case jvtArray: {
      const bool emptyPath = FNodes[node].Path.empty();
      if (!emptyPath && node != FRecordOnNode) {
        FlattenArray(node, value, level, slots);
        return;
      }
      // The container array yields the current record's element; a RecordOn array yields its
      // first, its rows being read by ReadRecordOnValues.
      const int64_t index = (emptyPath && value == FContainer) ? FContainerIndex : 0;
      FlattenValue(node, ElementOf(value, index), level, slots);
      return;
    }
    case jvtObject:
      FlattenObject(node, value, level, slots);
      return;
    default:
      Store(node, value, slots);
      return;
  }
}

void TJsonReader::FlattenObject(int node, const TdwsJSONValue* obj, int level, std::vector<TSlot>& slots) {
  const int n = obj->ElementCount();
  const TdwsJSONPair* pairs = obj->Pairs();
  for (int i = 0; i < n; ++i) {
    if (FChildMode && pairs[i].Value.Kind() == jvtArray) {
      // The node is made here, so a child array first met in this record still has a path.
      FChildRows.AddRecordArray(FNodes[GetOrCreateChild(node, pairs[i].Name())].Path, &pairs[i].Value, level);
      continue;
    }
    // A member not seen while collecting has no node and none is made; FMissedMember lets
    // GrowForMissedMembers add it.
    const int child = FindChild(node, pairs[i].Name());
    if (child < 0) {
      FMissedMember = true;
      continue;
    }
    const TdwsJSONValue* v = &pairs[i].Value;
    if (level < 2 || v->IsImmediate())
      Store(child, v, slots);
    else
      FlattenValue(child, v, level - 1, slots);
  }
}

void TJsonReader::FlattenArray(int node, const TdwsJSONValue* arr, int level, std::vector<TSlot>& slots) {
  const int n = arr->ElementCount();
  if (n == 0) return;
  if (!FFlatMode) {
    // As in CollectArrayColumns: the first element, one level down.
    FlattenValue(node, arr->ElementAt(0), level - 1, slots);
    return;
  }
  const int limit = std::min(n, kMaxArrayItems);
  for (int i = 0; i < limit; ++i) {
    // A position beyond those collected counts as a missed member.
    const int child = FindChild(node, kIndexNames[i]);
    if (child >= 0)
      FlattenValue(child, arr->ElementAt(i), level, slots);
    else
      FMissedMember = true;
  }
}

void TJsonReader::AddWantedColumns() {
  for (const std::string& wanted : WantedColumns) {
    // A wanted name that is already a column, in any case, is skipped; the others get their path
    // nodes and a column even when no record holds them.
    if (wanted.empty() || FColumnByLowerName.count(LowerCase(wanted))) continue;
    int node = 0;
    for (const std::string& part : SplitString(wanted, '/')) node = GetOrCreateChild(node, part);
    AddColumn(node);
  }
}

// A record that brings new members adds their columns (the slots move, so
// the caller reads the record's values again).
bool TJsonReader::GrowForMissedMembers() {
  // Growth happens only for records read one at a time with GrowColumns on.
  if (!FMissedMember || !GrowColumns || !IsRecordsOfFile() || !FContainer) return false;
  FMissedMember = false;
  CollectColumns(0, FContainer, SubLevel);
  // True only when new columns appeared; both slot vectors then grow to match.
  if (FColumns.size() == FRowSlots.size()) return false;
  FRowSlots.resize(FColumns.size());
  FRecordOnSlots.resize(FColumns.size());
  return true;
}

void TJsonReader::ReadRowValues() {
  ClearSlots(FRowSlots);
  FMissedMember = false;
  FlattenValue(0, FContainer, SubLevel, FRowSlots);
  // Growth resizes the slots, which may move their strings, so all values are read again.
  if (GrowForMissedMembers()) {
    ClearSlots(FRowSlots);
    ClearSlots(FRecordOnSlots);
    FlattenValue(0, FContainer, SubLevel, FRowSlots);
  }
}

void TJsonReader::ReadRecordOnValues() {
  ClearSlots(FRecordOnSlots);
  if (FRecordOnNode < 0 || !IsArray(FRecordOnContainer)) return;
  // Elements are flattened at the level their columns were collected with,
  // so nested members of an element land in their own columns.
  FMissedMember = false;
  FlattenValue(FRecordOnNode, FRecordOnContainer->ElementAt(static_cast<int>(FRecordOnIndex)), FRecordOnLevel,
               FRecordOnSlots);
  if (GrowForMissedMembers()) {
    // After growth both the record's and the element's values are read into the resized slots.
    ClearSlots(FRowSlots);
    ClearSlots(FRecordOnSlots);
    FlattenValue(0, FContainer, SubLevel, FRowSlots);
    FlattenValue(FRecordOnNode, FRecordOnContainer->ElementAt(static_cast<int>(FRecordOnIndex)), FRecordOnLevel,
                 FRecordOnSlots);
  }
}

void RegisterJsonClasses() {
  // Registers the class once under its name; later calls do nothing.
  if (!TRttiUtil::IsRegistered("UJsonReader.TJsonReader"))
    TRttiUtil::RegisterClass<TJsonReader>("UJsonReader.TJsonReader");
}
