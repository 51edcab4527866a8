#pragma once
// One source converted into one destination: prepares the reader and the
// writer for the item from the session's option objects.
#include <memory>

#include "engine/BadFileCreator.h"
#include "engine/PartRowDataReader.h"

class TConvertTypeOptions;
class TSourceOptions;
class TDestOptions;
class TConvertRowsSelectOptions;
class TConvertMiscOptions;
class TDataReader;
class TDataWriter;
class TChildRowSource;
class TChildRowSink;

class TConvertItem {
 public:
  TConvertItem();
  ~TConvertItem();

  bool MultiItem = false;
  TConvertTypeOptions* TypeOptions = nullptr;
  TSourceOptions* SourceOptions = nullptr;
  TDestOptions* DestOptions = nullptr;
  TConvertRowsSelectOptions* RowsSelect = nullptr;
  TConvertMiscOptions* Misc = nullptr;

  TDataReader* DataReader() const { return FDataReader; }
  TDataWriter* DataWriter() const { return FDataWriter; }
  TBadFileCreator& BadFileCreator() { return FBadFileCreator; }
  // Child Tables: the reader gives each record's child rows, which the
  // writer writes with the record's row; both null when the mode is off.
  TChildRowSource* ChildSource() const { return FChildSource; }
  TChildRowSink* ChildSink() const { return FChildSink; }

  void Prepare();
  // Forgets the writer of an earlier run: the first item that reaches
  // Prepare in this run sets the destination up.
  void BeginRun() { FDataWriter = nullptr; }
  void DoAfterDataReaderOpen();
  int ErrorsToAllow() const;
  bool CanConvert() const;
  // Not part of a multi-item run, or its first / last item.
  bool IsFirstItem() const;
  bool IsLastItem() const;

 private:
  TDataReader* FDataReader = nullptr;
  TDataWriter* FDataWriter = nullptr;
  TChildRowSource* FChildSource = nullptr;
  TChildRowSink* FChildSink = nullptr;
  std::unique_ptr<TPartRowDataReader> FRowWindow;
  TBadFileCreator FBadFileCreator;
};
