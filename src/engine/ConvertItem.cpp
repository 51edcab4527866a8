/*
 * Prepare runs the item's setup in a fixed order: it prepares the source and takes its reader,
 * sets the destination up (or refreshes it for a later item of an N-to-1 run), connects child
 * rows, wraps the reader in a row window when only part is loaded, lets the writer take the table
 * structure and a sample, and logs all four descriptions. DoAfterDataReaderOpen then starts the
 * bad file from the opened reader and checks the column counts.
 */
#include "engine/ConvertItem.h"

#include "engine/ChildRows.h"
#include "engine/ConvertMiscOptions.h"
#include "engine/ConvertRowsSelectOptions.h"
#include "engine/ConvertTypeOptions.h"
#include "engine/DataReader.h"
#include "engine/DataWriter.h"
#include "engine/DestOptions.h"
#include "engine/SourceOptions.h"
#include "engine/TableStruct.h"
#include "infra/Exception.h"
#include "infra/Log.h"

namespace {

// Each setup step is logged at debug level as its name in quotes, so the last name logged shows
// where a failure happened.
void Step(const std::string& name) { TLog::GetLogger()->Debug("\"" + name + "\""); }

}  // namespace

TConvertItem::TConvertItem() = default;
TConvertItem::~TConvertItem() = default;

// An item outside a multi-item run counts as both the first and the last item.
bool TConvertItem::IsFirstItem() const { return !MultiItem || DestOptions->FirstItem; }

bool TConvertItem::IsLastItem() const { return !MultiItem || DestOptions->LastItem; }

void TConvertItem::Prepare() {
  Step("SourceOptions.PrepareConvert");
  // The first step also goes to the "cmdline" logger.
  TLog::GetLogger("cmdline")->Debug("\"SourceOptions.PrepareConvert\"");
  SourceOptions->PrepareConvert();

  Step("SourceOptions.DataReader");
  FDataReader = SourceOptions->GetDataReader();

  // A multi-item run whose first items failed before this point has no
  // destination yet; the first item that gets here prepares it.
  if (IsFirstItem() || !FDataWriter) {
    Step("DestOptions.PrepareConvert");
    DestOptions->PrepareConvert();
    DestOptions->PrepareDataWriter();
    Step("DestOptions.DataWriter");
    FDataWriter = DestOptions->DataWriter();
  } else if (DestOptions->NeedsRefreshAfterFirst()) {
    Step("SourceOptions.SelectAllColumns");
    SourceOptions->SelectAllColumns();
    Step("DestOptions.RefreshAfterNTo1First");
    DestOptions->RefreshAfterNTo1First(SourceOptions->ColumnNames);
    Step("DestOptions.DataWriter");
    FDataWriter = DestOptions->DataWriter();
  }
  // A later item that needs no refresh keeps the writer from an earlier item; a writer that is
  // still missing is asked for once more, and a null one ends the item with EError.
  if (!FDataWriter) FDataWriter = DestOptions->DataWriter();
  if (!FDataWriter) throw EError("ConvertItem.Prepare: no data writer");

  // The source's own reader (not the row window over it) gives child rows.
  FChildSource = dynamic_cast<TChildRowSource*>(FDataReader);
  // A reader that can give child rows but has the mode off counts as no source.
  if (FChildSource && !FChildSource->ChildRowsOn()) FChildSource = nullptr;
  FChildSink = dynamic_cast<TChildRowSink*>(FDataWriter);
  if (FChildSource && !FChildSink) throw EError("Child Tables: this destination cannot take child tables.");
  // The sink is told whether child rows come even when the mode is off, before the next line drops
  // it so that ChildSink() is null then.
  if (FChildSink) FChildSink->UseChildTables(FChildSource != nullptr);
  if (!FChildSource) FChildSink = nullptr;

  Step("ConfigDataReaderWithConvertRowsSelectOptions");
  // The row window of an earlier Prepare is dropped before a new one may be made.
  FRowWindow.reset();
  if (RowsSelect && RowsSelect->IsPart()) {
    int64_t rowCount = FDataReader->RowCount();
    int64_t skip = RowsSelect->SkipRows;
    // Example: with 10 rows, SkipRows 10 throws because 10 < 11, while SkipRows 9 leaves one row;
    // a count of 0 or less skips the check.
    if (rowCount > 0 && rowCount < skip + 1)
      throw EError("Error: Skip rows (" + std::to_string(skip) + ") >= Total rows (" + std::to_string(rowCount) + ")");
    FRowWindow = std::make_unique<TPartRowDataReader>(FDataReader, RowsSelect->LoadRows, skip + 1);
    // From here on the item reads through the window; the child-row source was taken from the
    // source's own reader above.
    FDataReader = FRowWindow.get();
  }

  if (FDataWriter->NeedsInitByTableStruct()) {
    Step("FDataWriter.InitBySourceTableStruct");
    FDataWriter->InitBySourceTableStruct(*SourceOptions->TableStruct());
  }
  // A sample is read only for multi-item runs or a "Table" destination type, and only when the
  // writer asks for one.
  if ((MultiItem || (TypeOptions && TypeOptions->DestType == "Table")) && FDataWriter->NeedsSourceSample()) {
    Step("FDataWriter.ReadSourceSample");
    FDataWriter->ReadSourceSample(SourceOptions->SampleRows);
  }

  TLogger* log = TLog::GetLogger();
  log->Debug(SourceOptions->Describe());
  log->Debug(DestOptions->Describe());
  log->Debug(FDataReader->Describe());
  log->Debug(FDataWriter->DescribeWriter());
}

void TConvertItem::DoAfterDataReaderOpen() {
  FBadFileCreator.StartCreate(FDataReader);
  int readCount = FDataReader->ColumnCount();
  int writeCount = FDataWriter->WriteColumnCount();
  // The writer may have more columns than the reader, never fewer; the message lists the counts of
  // both sides.
  if (writeCount < readCount) {
    throw EError("ReadColumnCount: " + std::to_string(readCount) +
                 " > WriteColumnCount: " + std::to_string(writeCount) +
                 ", SourceOptions.SelectedColumnCount: " + std::to_string(SourceOptions->SelectedColumnCount()) +
                 ", SourceOptions.OriginColumnCount: " + std::to_string(SourceOptions->OriginColumnCount()) + ". ");
  }
}

// Without misc options the limit is 0, which ConvertMiscOptions treats as no limit.
int TConvertItem::ErrorsToAllow() const { return Misc ? Misc->ErrorsToAllow : 0; }

bool TConvertItem::CanConvert() const { return DestOptions->CanConvert(); }
