#include "engine/GridDataConverter.h"

#include <algorithm>

#include "engine/BadFileCreator.h"
#include "engine/ConvertItem.h"
#include "engine/DataReader.h"
#include "engine/DataWriter.h"
#include "infra/Log.h"
#include "infra/ProcessMessages.h"
#include "infra/Settings.h"
#include "infra/StrUtil.h"

namespace {

constexpr int kLoggedErrorsPerItem = 5;
constexpr int kDetailedWriteErrors = 20;

TLogger* Log() { return TLog::GetLogger(); }

}  // namespace

bool TGridDataConverter::FirstItem() const { return FItem->IsFirstItem(); }

bool TGridDataConverter::LastItem() const { return FItem->IsLastItem(); }

void TGridDataConverter::Init() {
  FReader = nullptr;
  FWriter = nullptr;
  FBadFile = nullptr;
  Log()->Debug("TGridDataConverter.Init ConvertItem.Prepare");
  FItem->Prepare();
  Log()->Debug("TGridDataConverter.Init DataReader");
  FReader = FItem->DataReader();
  Log()->Debug("TGridDataConverter.Init DataWriter");
  FWriter = FItem->DataWriter();
  Log()->Debug("TGridDataConverter.Init BadFileCreator");
  FBadFile = &FItem->BadFileCreator();
  FErrorsToAllow = FItem->ErrorsToAllow();
  FStatus.SourceDescription = FReader->GetDescription();
  FStatus.DestDescription = FWriter->GetDescription();
  FDebugOnRecordLevel = true;
  Log()->Debug("TGridDataConverter.SetupNeedDebugOnRecordLevel: -1");
  Log()->Debug("TGridDataConverter.Init DataReader.Open");
  FReader->Open();
  Log()->Debug("TGridDataConverter.Init ConvertItem.DoAfterDataReaderOpen");
  FItem->DoAfterDataReaderOpen();
  Log()->Debug("TGridDataConverter.Init BadFileCreator.StartCreate");
  FBadFile->ResetRows();
  FColumnCount = FReader->ColumnCount();
}

bool TGridDataConverter::SkipConvert() {
  return FReader->RowCount() == 0 && TSettings::NotCreateEmptyExportFile();
}

void TGridDataConverter::CalcTotalRows() {
  FStatus.TotalRows = FReader->RowCount();
  Log()->Debug("CalcTotalRows: " + std::to_string(FStatus.TotalRows));
}

void TGridDataConverter::StartConvert() {
  FStopped = false;
  FLoggedErrors = 0;
  CalcTotalRows();
  FStatus.Start();
  try {
    // Work starts with the first item that gets this far.
    if (FirstItem() || !FWorkWriter) {
      Log()->Debug("TGridDataConverter.StartConvert DataWriter.BeforeWork");
      FWorkWriter = nullptr;
      FWriter->BeforeWork();
      FWorkWriter = FWriter;
    }
    Log()->Debug("TGridDataConverter.StartConvert DataReader.GotoIndex");
    if (!RowCountUnknown() && FStatus.TotalRows > 0) FReader->GotoIndex(1);
    Log()->Debug("TGridDataConverter.StartConvert Done");
  } catch (const std::exception& e) {
    ReportStartEndError(e.what());
    throw;
  }
}

bool TGridDataConverter::HasNext() { return FReader->HasNext(); }

void TGridDataConverter::Next() {
  try {
    FReader->Next();
  } catch (const std::exception& e) {
    ReportReadError(e.what());
  }
}

int64_t TGridDataConverter::RecNo() { return FReader->RecNo(); }

void TGridDataConverter::ConvertOneRecord() {
  FWriter->NewRecord();
  for (int i = 0; i < FColumnCount; ++i) {
    std::string_view value;
    try {
      value = FReader->FilteredValue(i);
    } catch (const std::exception& e) {
      Log()->Debug("TGridDataConverter.ConvertOneRecord DataReader.FilteredValue(" +
                   std::to_string(i) + ")");
      ++FRecordErrors;
      ReportReadError(e.what());
      // The record is lost to the writer: keep what can be read of it.
      FBadFile->AddBadRecord();
      return;
    }
    try {
      FWriter->SetValue(i, value);
    } catch (const std::exception& e) {
      Log()->Debug("TGridDataConverter.ConvertOneRecord DataWriter.SetValue(" + std::to_string(i) +
                   ")");
      ++FRecordErrors;
      ReportSetValueError(i, value, e.what());
      return;
    }
  }
  try {
    FWriter->Write();
  } catch (const std::exception& e) {
    if (FStatus.ErrorCount < kDetailedWriteErrors)
      Log()->Debug("TGridDataConverter.ConvertOneRecord DataWriter.Write " +
                   FReader->GetPositionText() + ": " + e.what());
    else if (FStatus.ErrorCount == kDetailedWriteErrors)
      Log()->Debug("TGridDataConverter.ConvertOneRecord DataWriter.Write Error Count>20");
    ReportWriteError(e.what());
  }
}

void TGridDataConverter::AfterLoop() {
  if (!FWriter->IsBatchMode()) return;
  try {
    FWriter->FlushBatch();
  } catch (const std::exception& e) {
    ReportWriteError(e.what());
  }
  UpdateProgress(true);
}

void TGridDataConverter::UpdateProgress(bool) {
  FStatus.ConvertedCount = std::max<int64_t>(0, FRecordsSeen - FRecordErrors);
  FStatus.NotifyProgress();
  ProcessMessages();
}

void TGridDataConverter::EndConvert() {
  try {
    if (LastItem()) {
      Log()->Debug("TGridDataConverter.EndConvert DataWriter.AfterWork");
      FWorkWriter = nullptr;
      FWriter->AfterWork();
    }
    Log()->Debug("TGridDataConverter.EndConvert Done");
  } catch (const std::exception& e) {
    ReportStartEndError(e.what());
    // The writer could not finish (e.g. the last commit): the item failed.
    throw;
  }
  if (FBadFile->HasRows())
    ReportStartEndError("Please see the Bad File: " + FBadFile->FileName() + ".");
  if (!FStopped) FStatus.SettleTotal();
  FStatus.Finish();
}

void TGridDataConverter::FinishWork() {
  TDataWriter* writer = FWorkWriter;
  FWorkWriter = nullptr;
  if (!writer) return;
  Log()->Debug("TGridDataConverter.FinishWork DataWriter.AfterWork");
  writer->AfterWork();
}

void TGridDataConverter::Finalize() {
  if (FBadFile) FBadFile->EndCreate();
  if (FReader) FReader->Close();
}

void TGridDataConverter::ReportError(const std::string& text, const std::string& message) {
  FStatus.ErrorText = text + "\r\n" + message;
  FStatus.NotifyError();
  if (FLoggedErrors < kLoggedErrorsPerItem) {
    ++FLoggedErrors;
    Log()->Error(message);
  }
}

void TGridDataConverter::ReportStartEndError(const std::string& message) {
  std::string recNo;
  try {
    recNo = std::to_string(FReader ? FReader->RecNo() : 0);
  } catch (const std::exception&) {
    recNo = "0";
  }
  FStatus.ErrorText = "On record index " + recNo + ", " + message;
  FStatus.NotifyError();
  Log()->Error(message);
}

void TGridDataConverter::ReportReadError(const std::string& message) {
  ++FStatus.ErrorCount;
  ReportError("Read Data Error, at: " + FReader->GetPositionText(), message);
}

void TGridDataConverter::ReportSetValueError(int col, std::string_view value,
                                             const std::string& message) {
  ++FStatus.ErrorCount;
  std::string text = "Set Value Error, at " + FReader->GetPositionText() +
                     ", Col: " + std::to_string(col) + " [" + FReader->GetColumnName(col) + "]" +
                     ", Value: " + std::string(value);
  FBadFile->AddBadRecord();
  ReportError(text, message);
}

void TGridDataConverter::ReportWriteError(const std::string& message) {
  if (FWriter->IsBatchMode()) {
    int failed = FWriter->GetFailedCount();
    FStatus.ErrorCount += failed;
    FRecordErrors += failed;
    FBadFile->AddBadLines(FWriter->GetFailedRows());
    ReportError(FWriter->GetBatchErrorMessage(), message);
    return;
  }
  ++FStatus.ErrorCount;
  ++FRecordErrors;
  std::string text = "Write Data Error, at: " + FReader->GetPositionText() + "\r\n";
  for (int i = 0; i < FColumnCount; ++i) {
    std::string_view value;
    try {
      value = Trim(FReader->FilteredValue(i));
    } catch (const std::exception&) {
      value = {};
    }
    text += "Col: " + std::to_string(i) + "  Value: " + std::string(value) +
            "  Length: " + std::to_string(Utf8Length(value)) + "\r\n";
  }
  FBadFile->AddBadRecord();
  ReportError(text, message);
}
