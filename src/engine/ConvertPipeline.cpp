#include "engine/ConvertPipeline.h"

#include <pthread.h>
#include <sched.h>

#include <chrono>

#include "engine/BatchQueue.h"
#include "engine/RowBatch.h"

namespace {

// Eight batches in flight: on a busy machine either thread may wait some
// milliseconds for a core, and the other goes on meanwhile.
constexpr int kBatches = 8;
constexpr std::size_t kBatchRecords = 1024;
constexpr std::size_t kBatchBytes = 1u << 20;
// A slow source still hands over what it has this often, so that progress
// comes through; to a writing side that waits, sooner. Handing over costs a
// wake-up of the other thread: not after every record.
constexpr auto kHandOverAfter = std::chrono::milliseconds(20);
constexpr auto kHungryHandOverAfter = std::chrono::milliseconds(1);
// How often the writing side looks at Stop while it waits.
constexpr int kWaitMs = 10;

}  // namespace

TConvertPipeline::TConvertPipeline(TDataReader* source, int64_t totalRows, TCancelRequest* stop,
                                   const TChildRowSource* children)
    : FSource(source),
      FTotalRows(totalRows),
      FStopRequest(stop),
      FChildSource(children),
      FColumnCount(source->ColumnCount()),
      FRowCount(source->RowCount()),
      FDescription(source->GetDescription()),
      FBadFileName(source->GetBadFileName()),
      FQueue(std::make_unique<TBatchQueue>(kBatches)) {
  FRecNo = source->RecNo();
  FHeader = source->HasHeader();
  FColumnNames.reserve(FColumnCount);
  for (int i = 0; i < FColumnCount; ++i) FColumnNames.push_back(source->GetColumnName(i));
}

TConvertPipeline::~TConvertPipeline() { Shutdown(); }

bool TConvertPipeline::Worthwhile() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) != 0) return false;
  return CPU_COUNT(&set) > 1;
}

void TConvertPipeline::Start() {
  // Long work of the source reports to the run on the run's own thread
  // only; from here the source hears of Stop alone.
  FSource->SetWorkControl(TWorkControl{nullptr, FStopRequest});
  FThread = std::thread([this] { Produce(); });
  pthread_setname_np(FThread.native_handle(), "ferrolune-read");
}

void TConvertPipeline::Shutdown() {
  if (!FThread.joinable()) return;
  FQueue->Close();
  FThread.join();
}

void TConvertPipeline::Produce() {
  for (;;) {
    TRowBatch* batch = FQueue->TakeEmpty();
    if (!batch) return;
    bool more = false;
    try {
      more = Fill(*batch);
    } catch (...) {
      // Nothing the reader raised is lost: the loop meets it after the
      // records before it.
      batch->Failure = std::current_exception();
      batch->Last = true;
    }
    if (!more && !batch->Last) return;  // stopped: nobody waits for more
    FQueue->Publish(batch);
    if (!more) return;
  }
}

bool TConvertPipeline::Fill(TRowBatch& batch) {
  const auto start = std::chrono::steady_clock::now();
  while (batch.Records.size() < kBatchRecords && batch.Text.size() + batch.ChildBytes < kBatchBytes) {
    if (FQueue->Closed() || FStopRequest->Requested()) return false;
    // Before a record that may be slow to come, the records read so far go
    // to a writing side that waits for them.
    if (!batch.Records.empty()) {
      const auto age = std::chrono::steady_clock::now() - start;
      if (age >= kHandOverAfter || (age >= kHungryHandOverAfter && FQueue->Hungry())) break;
    }
    bool has = false;
    try {
      has = FSource->HasNext();
    } catch (...) {
      batch.Failure = std::current_exception();
      batch.Last = true;
      return false;
    }
    if (!has) {
      batch.Last = true;
      return false;
    }
    batch.Records.emplace_back();
    TBatchRecord& record = batch.Records.back();
    record.RecNo = FSource->RecNo();
    // The loop ends on the first record beyond its total: it needs that
    // record's number, nothing more of it.
    if (FTotalRows >= 0 && record.RecNo > FTotalRows) {
      record.RecNoAfter = record.RecNo;
      record.FirstValue = batch.Values.size();
      batch.Values.resize(batch.Values.size() + FColumnCount, TBatchValue{0, 0, TBatchValue::Missing});
      batch.Last = true;
      return false;
    }
    ReadRecord(batch, record);
    if (FPreparer) Prepare(batch, record);
    try {
      FSource->Next();
    } catch (...) {
      record.NextError = static_cast<int>(batch.Errors.size());
      batch.Errors.push_back(std::current_exception());
    }
    FLastNextFailed = record.NextError >= 0;
    record.RecNoAfter = FSource->RecNo();
  }
  return true;
}

void TConvertPipeline::ReadRecord(TRowBatch& batch, TBatchRecord& record) {
  record.FirstValue = batch.Values.size();
  if (FSource->RecordBroken()) {
    record.Broken = static_cast<int>(batch.Messages.size());
    batch.Messages.push_back(FSource->BrokenRecordError());
    batch.Messages.push_back(FSource->BrokenRecordText());
    batch.Values.resize(batch.Values.size() + FColumnCount, TBatchValue{0, 0, TBatchValue::Missing});
    return;
  }
  // Readers filter nothing unless a value cannot be read; the bad file
  // then shows the value as read.
  batch.Values.resize(record.FirstValue + FColumnCount);
  TBatchValue* values = batch.Values.data() + record.FirstValue;
  for (int i = 0; i < FColumnCount; ++i) {
    TBatchValue& value = values[i];
    try {
      Keep(batch, value, FSource->FilteredValue(i));
    } catch (...) {
      // Raised again where the loop asks for the value; the values after
      // it are still read, as the bad file asks for them.
      value.Error = static_cast<int>(batch.Errors.size());
      batch.Errors.push_back(std::current_exception());
      try {
        Keep(batch, value, FSource->GetValue(i));
      } catch (...) {
        value.Kind = TBatchValue::Failed;
      }
    }
  }
  if (FChildSource) KeepChildRows(batch, record);
}

// The values the loop will hand to the writer, prepared in its order: none
// of a broken record or of one after a failed Next, and a record's values
// up to the first that cannot be read or prepared (the writer stops there).
void TConvertPipeline::Prepare(TRowBatch& batch, const TBatchRecord& record) {
  batch.Prepared.resize(batch.Values.size());
  if (record.Broken >= 0 || FLastNextFailed) return;
  TPreparedValue out;
  for (int i = 0; i < FColumnCount; ++i) {
    const std::size_t at = record.FirstValue + static_cast<std::size_t>(i);
    const TBatchValue& value = batch.Values[at];
    if (value.Error >= 0) return;
    TBatchPrepared& prepared = batch.Prepared[at];
    const std::string_view text = value.Kind == TBatchValue::Text
                                      ? std::string_view(batch.Text.data() + value.Offset, value.Length)
                                      : value.Kind == TBatchValue::Null ? NullValue() : std::string_view();
    try {
      FPreparer->Prepare(i, text, out);
    } catch (...) {
      prepared.Ready = true;
      prepared.Error = static_cast<int>(batch.Errors.size());
      batch.Errors.push_back(std::current_exception());
      return;
    }
    prepared.Ready = true;
    prepared.Kind = out.Kind;
    prepared.Integer = out.Integer;
    prepared.Real = out.Real;
    if (out.Kind == TPreparedValue::pkText || out.Kind == TPreparedValue::pkBlob) {
      // Bytes of the value itself (a part of its text) stay where they
      // are; made ones join them.
      if (out.Made) {
        prepared.Offset = batch.Text.size();
        batch.Text.append(out.Bytes);
      } else {
        prepared.Offset = static_cast<std::size_t>(out.Bytes.data() - batch.Text.data());
      }
      prepared.Length = out.Bytes.size();
    }
  }
}

const TBatchPrepared* TConvertPipeline::CurrentPrepared() const {
  if (!FOnRecord || FBatch->Prepared.size() < FFirstValue + static_cast<std::size_t>(FColumnCount)) return nullptr;
  return FBatch->Prepared.data() + FFirstValue;
}

void TConvertPipeline::Unpack(const TBatchPrepared& prepared, TPreparedValue& out) const {
  if (prepared.Error >= 0) std::rethrow_exception(FBatch->Errors[prepared.Error]);
  out.Kind = prepared.Kind;
  out.Made = false;
  out.Integer = prepared.Integer;
  out.Real = prepared.Real;
  out.Bytes = std::string_view(FBatch->Text.data() + prepared.Offset, prepared.Length);
}

void TConvertPipeline::KeepChildRows(TRowBatch& batch, TBatchRecord& record) {
  const TChildRecord* rows = FChildSource->CurrentChildRows();
  if (!rows) return;
  if (batch.Children.size() <= batch.ChildCount) batch.Children.emplace_back();
  record.Children = static_cast<int>(batch.ChildCount++);
  // Assigning into a used slot keeps its buffers: no allocation once warm.
  TChildRecord& copy = batch.Children[static_cast<std::size_t>(record.Children)];
  copy = *rows;
  copy.ReadNumbers();
  batch.ChildBytes += copy.Text.size() + copy.Cells.size() * sizeof(TChildCell);
}

void TConvertPipeline::Keep(TRowBatch& batch, TBatchValue& value, std::string_view text) {
  if (IsNullValue(text)) {
    value.Kind = TBatchValue::Null;
  } else if (text.data() == nullptr) {
    value.Kind = TBatchValue::Missing;
  } else {
    value.Kind = TBatchValue::Text;
    value.Offset = batch.Text.size();
    value.Length = text.size();
    batch.Text.append(text);
  }
}

const TBatchRecord* TConvertPipeline::Current() const {
  return FOnRecord ? &FBatch->Records[FCurrent] : nullptr;
}

bool TConvertPipeline::HasNext() {
  if (FOnRecord) return true;
  for (;;) {
    if (FBatch && FNextRecord < FBatch->Records.size()) {
      FCurrent = FNextRecord++;
      FOnRecord = true;
      FRecNo = FBatch->Records[FCurrent].RecNo;
      FFirstValue = FBatch->Records[FCurrent].FirstValue;
      return true;
    }
    if (FBatch && FBatch->Last) {
      if (FBatch->Failure) std::rethrow_exception(FBatch->Failure);
      return false;
    }
    if (FBatch) {
      FQueue->GiveBack(FBatch);
      FBatch = nullptr;
    }
    FBatch = FQueue->TakeFull(kWaitMs);
    FNextRecord = 0;
    if (FBatch) continue;
    if (FStopRequest->Requested()) return true;
    if (FQueue->Closed()) return false;
  }
}

void TConvertPipeline::Next() {
  const TBatchRecord* record = Current();
  if (!record) return;
  FOnRecord = false;
  FRecNo = record->RecNoAfter;
  if (record->NextError >= 0) std::rethrow_exception(FBatch->Errors[record->NextError]);
}

std::string TConvertPipeline::GetPositionText() const { return " Row " + std::to_string(FRecNo); }

std::string TConvertPipeline::GetColumnName(int i) {
  return i >= 0 && i < FColumnCount ? FColumnNames[i] : std::string();
}

std::string_view TConvertPipeline::ValueOf(const TBatchValue& value) const {
  switch (value.Kind) {
    case TBatchValue::Text:
      return {FBatch->Text.data() + value.Offset, value.Length};
    case TBatchValue::Null:
      return NullValue();
    case TBatchValue::Failed:
      std::rethrow_exception(FBatch->Errors[value.Error]);
    case TBatchValue::Missing:
      break;
  }
  return {};
}

std::string_view TConvertPipeline::GetValue(int i) {
  if (!FOnRecord || i < 0 || i >= FColumnCount) return {};
  return ValueOf(FBatch->Values[FFirstValue + i]);
}

std::string_view TConvertPipeline::FilteredValue(int i) {
  if (!FOnRecord || i < 0 || i >= FColumnCount) return {};
  const TBatchValue& value = FBatch->Values[FFirstValue + i];
  if (value.Error >= 0) std::rethrow_exception(FBatch->Errors[value.Error]);
  return ValueOf(value);
}

bool TConvertPipeline::RecordBroken() const {
  const TBatchRecord* record = Current();
  return record && record->Broken >= 0;
}

std::string TConvertPipeline::BrokenRecordError() const {
  const TBatchRecord* record = Current();
  return record && record->Broken >= 0 ? FBatch->Messages[record->Broken] : std::string();
}

const TChildRecord* TConvertPipeline::CurrentChildRows() const {
  const TBatchRecord* record = Current();
  return record && record->Children >= 0 ? &FBatch->Children[static_cast<std::size_t>(record->Children)] : nullptr;
}

std::string TConvertPipeline::BrokenRecordText() const {
  const TBatchRecord* record = Current();
  return record && record->Broken >= 0 ? FBatch->Messages[record->Broken + 1] : std::string();
}
