#pragma once
// The row loop over a convert item's reader and writer.
#include <string>
#include <string_view>

#include "engine/IterativeConverter.h"

class TConvertItem;
class TDataReader;
class TDataWriter;
class TBadFileCreator;

class TGridDataConverter : public TIterativeConverter {
 public:
  void SetConvertItem(TConvertItem* item) { FItem = item; }
  TConvertItem* ConvertItem() const { return FItem; }
  // The writer had BeforeWork but not yet AfterWork: a multi-item run whose
  // last item failed or was stopped must still finish its writer.
  bool WorkPending() const { return FWorkWriter != nullptr; }
  void FinishWork();

 protected:
  void Init() override;
  void StartConvert() override;
  void AfterLoop() override;
  void EndConvert() override;
  void Finalize() override;
  bool SkipConvert() override;
  bool HasNext() override;
  void Next() override;
  void ConvertOneRecord() override;
  void CalcTotalRows() override;
  int64_t RecNo() override;
  void UpdateProgress(bool final) override;

 private:
  bool FirstItem() const;
  bool LastItem() const;
  void ReportError(const std::string& text, const std::string& message);
  void ReportStartEndError(const std::string& message);
  void ReportReadError(const std::string& message);
  void ReportSetValueError(int col, std::string_view value, const std::string& message);
  void ReportWriteError(const std::string& message);

  TConvertItem* FItem = nullptr;
  int FColumnCount = 0;
  TDataReader* FReader = nullptr;
  TDataWriter* FWriter = nullptr;
  TBadFileCreator* FBadFile = nullptr;
  bool FDebugOnRecordLevel = false;
  TDataWriter* FWorkWriter = nullptr;
};
