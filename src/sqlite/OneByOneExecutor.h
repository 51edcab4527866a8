#pragma once
// Executes one prepared statement per row, binding each value by the
// column's field type, and commits every GetCommitCount rows.
#include <memory>
#include <string>
#include <vector>

#include "engine/FieldType.h"
#include "engine/ValuePreparer.h"
#include "sqlite/DBWriteExecutor.h"

class TDBHelper;
class TSqliteParam;
class TSqliteQuery;

class TOneByOneExecutor : public TDBWriteExecutor, public TValuePreparer {
 public:
  TOneByOneExecutor();
  ~TOneByOneExecutor() override;
  void Init() override;
  void Finish() override;
  void WriteRow(int row) override;
  void SetValue(int row, int index, std::string_view text) override;
  void SetPreparedValue(int row, int index, std::string_view text, const TPreparedValue& value) override;
  TValuePreparer* Preparer() override { return this; }
  // Converts as SetValue does, binding nothing (another thread may call it
  // while this one binds).
  void Prepare(int column, std::string_view value, TPreparedValue& out) override;
  void SetQuery(TSqliteQuery* query) override;
  void CommitRows() override;
  void Abort() override;

 private:
  enum TBindKind { bkText, bkNumber, bkBoolean, bkDate, bkTextLob, bkVarBytes, bkBinaryLob };
  bool IsNullFor(int index, std::string_view v) const;
  void LogDate(int index, std::string_view v);
  void Convert(int index, std::string_view v, TPreparedValue& out);
  void ConvertNumber(int index, std::string_view v, TPreparedValue& out);
  // keepsBytes: the text's bytes live until the row is written.
  void BindPrepared(int index, const TPreparedValue& value, bool keepsBytes);
  void RollbackQuietly();
  // Commits the open transaction; a failed COMMIT rolls back only it and
  // raises. False when none was open.
  bool CommitOpenTransaction();

  std::string FDateLog;
  bool FLogDates = true;
  std::string FProviderName;
  bool FUseUnicode = false;
  std::unique_ptr<TDBHelper> FHelper;
  std::vector<TSqliteParam*> FParams;
  std::vector<TFieldType> FFieldTypes;
  std::vector<TBindKind> FKinds;
  std::vector<std::string> FNullIfs;
  std::vector<std::string> FDateFormats;
  // Per date column: the length of the value shape whose rewrite is the
  // value itself (0 = always ask the parser).
  std::vector<int> FIdentityDateShape;
  // Conversion scratch: number texts, made dates and blobs.
  std::string FScratch;
  std::string FMade;
  TPreparedValue FPrepared;
  // The load type asks what each row did: updates and upserts.
  bool FTrackChanges = false;
  bool FTrackInserts = false;
  // An upsert whose key no unique constraint covers: the row is inserted
  // by this statement when the update matched none (it shares the values).
  std::unique_ptr<TSqliteQuery> FInsertQuery;
  // Update and upsert: the key's column, whose value a record must have.
  int FKeyIndex = -1;
};
