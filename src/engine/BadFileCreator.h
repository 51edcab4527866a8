#pragma once
// Copies rejected records into a bad file beside the source (UTF-8 with a
// byte-order mark, every value quoted). The file is made on the first bad
// record and removed again when an item adds none. A record that cannot be
// written there would be lost: that fails the run (EInOutError).
#include <memory>
#include <string>
#include <string_view>

class TDataReader;
class TTxtWriter;

class TBadFileCreator {
 public:
  TBadFileCreator();
  ~TBadFileCreator();

  void StartCreate(TDataReader* reader);
  void ResetRows() { FHasRows = false; }
  // Records come from this reader from now on (same columns).
  void ReadFrom(TDataReader* reader) { FReader = reader; }
  // Copies the reader's current record.
  void AddBadRecord();
  void AddBadLines(std::string_view text);
  // One rejected record that has no columns (its source text), as a line.
  void AddBadText(std::string_view text);
  void EndCreate();

  const std::string& FileName() const { return FFileName; }
  bool HasRows() const { return FHasRows; }
  // Records written in this item.
  int64_t RowCount() const { return FRowCount; }

 private:
  void EnsureOpen();
  [[noreturn]] void Fail(const std::exception& e);

  std::string FFileName;
  bool FOpen = false;
  bool FHasRows = false;
  int64_t FRowCount = 0;
  TDataReader* FReader = nullptr;
  int FColumnCount = 0;
  std::unique_ptr<TTxtWriter> FWriter;
};
