/*
 * Forwards each reader operation to the wrapped reader, so record number, header, values, counts
 * and broken-record state all come from the inner reader.
 */
#pragma once
// Wraps a reader (not owned) and passes everything through; subclasses change
// a few operations.
#include "engine/DataReader.h"

class TFilterDataReader : public TDataReader {
 public:
  // FInner is dereferenced without a null check, so it must be non-null and outlive the wrapper.
  explicit TFilterDataReader(TDataReader* inner) : FInner(inner) {}
  TDataReader* Inner() const { return FInner; }

  int64_t RecNo() const override { return FInner->RecNo(); }
  std::string GetPositionText() const override { return FInner->GetPositionText(); }
  bool HasHeader() const override { return FInner->HasHeader(); }
  std::string Describe() const override;
  // Both copies are set, so WorkControl() on the wrapper and the inner reader's long Open see the
  // same control.
  void SetWorkControl(const TWorkControl& work) override {
    TDataReader::SetWorkControl(work);
    FInner->SetWorkControl(work);
  }
  void Open() override { FInner->Open(); }
  void Close() override { FInner->Close(); }
  // OpenFirst and OpenForSample go through this object's Open, so a subclass overriding Open
  // changes them too; the sample limit is dropped.
  void OpenFirst() override { Open(); }
  void OpenForSample(int) override { Open(); }
  void GotoIndex(int64_t n) override { FInner->GotoIndex(n); }
  bool HasNext() override { return FInner->HasNext(); }
  void Next() override { FInner->Next(); }
  std::string GetColumnName(int i) override { return FInner->GetColumnName(i); }
  std::string_view GetValue(int i) override { return FInner->GetValue(i); }
  std::string_view FilteredValue(int i) override { return FInner->FilteredValue(i); }
  int64_t RowCount() override { return FInner->RowCount(); }
  int ColumnCount() const override { return FInner->ColumnCount(); }
  // Answers false itself instead of asking the inner reader.
  bool RowCountUnknown() const override { return false; }
  std::string GetDescription() const override { return FInner->GetDescription(); }
  std::string GetBadFileName() const override { return FInner->GetBadFileName(); }
  bool RecordBroken() const override { return FInner->RecordBroken(); }
  std::string BrokenRecordError() const override { return FInner->BrokenRecordError(); }
  std::string BrokenRecordText() const override { return FInner->BrokenRecordText(); }

 protected:
  TDataReader* FInner;
};
