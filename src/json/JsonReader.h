#pragma once
// Turns one JSON file into a table. The data item picks the node holding the
// records; nested objects and arrays down to the sub-level become columns
// named by their member path ("addr/city", "phones/0/number"); the
// record-on array, when set, yields one row per element with the record's
// other fields repeated.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ChildRows.h"
#include "json/FileReader.h"
#include "json/JsonChildRows.h"
#include "json/JsonObjectReader.h"
#include "json/dwsJSON.h"

inline constexpr const char* kUseFirstItem = "Use First Item";
inline constexpr const char* kFlatArrayItems = "Flat Array Items";
// Arrays go into tables of their own, linked to the record's row.
inline constexpr const char* kChildTables = "Child Tables";

class TJsonReader : public TFileReader, public TChildRowSource {
 public:
  TJsonReader();
  ~TJsonReader() override;

  std::string DataItem;
  int SubLevel = 1;
  std::string RecordOn;
  std::string ArrayDataMode = kUseFirstItem;
  // Column paths ("addr/city") read even when the sampled records lack them:
  // a session names the columns it maps, and a member first seen late in
  // the file must still reach its column.
  std::vector<std::string> WantedColumns;
  // Records of a file add the members they bring as new columns while they
  // are read (a pass that finds every column).
  bool GrowColumns = false;
  // A run reads the records of a whole document one at a time from the
  // file when the data item names an array of objects; the source page
  // keeps the document in memory to show its tree.
  bool StreamDocuments = false;
  // Whether the last Open reads its records from the stream.
  bool Streamed() const { return FStreamed; }

  int64_t RecNo() const override { return FRowIndex + 1; }
  bool HasHeader() const override { return true; }
  void Open() override;
  void Close() override {}
  void GotoIndex(int64_t n) override;
  bool HasNext() override { return FContainerIndex < FContainerCount; }
  void Next() override;
  int64_t RowCount() override { return FTotalRecords; }
  bool RowCountUnknown() const override { return FRowCountUnknown; }
  std::string_view GetFieldValue(int i) override;
  bool RecordBroken() const override { return FBroken; }
  std::string BrokenRecordError() const override { return FBrokenError; }
  // An over-long record: its head and the note why it stops there.
  std::string BrokenRecordText() const override;

  // "Child Tables" (not with a record-on path, whose array gives the rows):
  // the record's arrays are left out of its columns and read as child rows.
  bool ChildRowsOn() const override { return FChildMode; }
  const TChildRecord* CurrentChildRows() const override { return FChildMode ? &FChildRows.Record() : nullptr; }

  bool TryDataItem(const std::string& path);
  std::string GetFirstMemberName();

  const std::vector<std::string>& TopNames() const { return FTopNames; }
  const std::vector<std::string>& ArrayNames() const { return FArrayNames; }
  const std::string& LastSegment() const { return FLastSegment; }
  const std::string& ItemName() const { return FItemName; }
  int64_t TotalRecords() const { return FTotalRecords; }
  int64_t ContainerCount() const { return FContainerCount; }
  int64_t RecordOnCount() const { return FRecordOnCount; }
  int64_t RowIndex() const { return FRowIndex; }
  const TdwsJSONValue* Container() const { return FContainer; }

 private:
  struct TChild {
    std::string Lower;
    std::uint32_t Hash;
    int Node;
  };
  // A column path step; children are member names or array indexes,
  // matched without regard to case.
  struct TPathNode {
    std::string Path;
    int Column = -1;
    std::vector<TChild> Children;
    std::size_t Hint = 0;
  };
  struct TSlot {
    std::string_view View;
    std::string Own;
  };

  bool IsRecordsOfFile() const;
  bool IsTopLevelItem() const;
  void LocateDataItemContainer();
  const TdwsJSONValue* Unlazy(const TdwsJSONValue* value);
  void UnlazyContainer();
  const TdwsJSONValue* ElementOf(const TdwsJSONValue* array, int64_t index);
  const TdwsJSONValue* LocateRecordOnContainer(const TdwsJSONValue* record) const;
  const TdwsJSONValue* RecordNodeAt(int64_t index);
  int64_t CountRecordOn(const TdwsJSONValue* recordOnContainer) const;
  void ComputeCounts();
  // False, with the record marked broken, when the text is not one object.
  bool ParseRecordText();
  void PrepareFirstRow();

  int FindChild(int node, std::string_view name);
  int GetOrCreateChild(int node, std::string_view name);
  void AddColumn(int node);
  void AddArrayName(int node);
  void CollectColumns(int node, const TdwsJSONValue* value, int level);
  void CollectObjectColumns(int node, const TdwsJSONValue* obj, int level);
  void CollectArrayColumns(int node, const TdwsJSONValue* arr, int level);

  void ClearSlots(std::vector<TSlot>& slots);
  void Store(int node, const TdwsJSONValue* value, std::vector<TSlot>& slots);
  void FlattenValue(int node, const TdwsJSONValue* value, int level, std::vector<TSlot>& slots);
  void FlattenObject(int node, const TdwsJSONValue* obj, int level, std::vector<TSlot>& slots);
  void FlattenArray(int node, const TdwsJSONValue* arr, int level, std::vector<TSlot>& slots);
  void AddWantedColumns();
  // GrowColumns: adds the columns of members met without one; true when
  // the slots grew and the values must be read again.
  bool GrowForMissedMembers();
  void ReadRowValues();
  void ReadRecordOnValues();
  void NextDataItem();
  void SkipInMemory(int64_t target);

  std::shared_ptr<TJsonObjectReader> OpenStreamed();
  std::shared_ptr<TJsonObjectReader> FObjectReader;
  bool FStreamed = false;
  TdwsJSONDocument FRecordDoc;
  // Whole documents keep their records as text (lazy values): the
  // container, when it is inside one, and the current record are parsed
  // into these.
  TdwsJSONDocument FContainerDoc;
  TdwsJSONDocument FElementDoc;
  const TdwsJSONValue* FElementFrom = nullptr;
  // The settings of the last complete Open of a whole document.
  std::string FOpenedWith;
  const TdwsJSONValue* FContainer = nullptr;
  const TdwsJSONValue* FRecordNode = nullptr;
  const TdwsJSONValue* FRecordOnContainer = nullptr;
  std::string FItemName;
  std::string FLastSegment;
  std::string FRecordOnPath;  // RecordOn with "/" between its parts
  int64_t FTotalRecords = 0;
  int64_t FContainerCount = 0;
  int64_t FRecordOnCount = 1;
  int64_t FRowIndex = 0;
  int64_t FContainerIndex = 0;
  int64_t FRecordOnIndex = 0;
  bool FRowCountUnknown = false;
  bool FBroken = false;
  std::string FBrokenError;
  std::vector<std::string> FTopNames;
  std::vector<std::string> FArrayNames;

  std::vector<TPathNode> FNodes;
  std::unordered_map<std::string, int> FColumnByLowerName;
  int FRecordOnNode = -1;
  int FRecordOnLevel = 0;
  bool FRecordOnLevelSeen = false;
  bool FFlatMode = false;
  bool FChildMode = false;
  TJsonChildRows FChildRows;
  std::vector<TSlot> FRowSlots;
  std::vector<TSlot> FRecordOnSlots;
  // A member without a column was met while flattening (GrowColumns).
  bool FMissedMember = false;
};

// Registers the classes of this layer that are created by name.
void RegisterJsonClasses();
