#pragma once
// Executes one prepared statement per row, binding each value by the
// column's field type, and commits every GetCommitCount rows.
#include <memory>
#include <string>
#include <vector>

#include "engine/FieldType.h"
#include "sqlite/DBWriteExecutor.h"

class TDBHelper;
class TSqliteParam;
class TSqliteQuery;

class TOneByOneExecutor : public TDBWriteExecutor {
 public:
  TOneByOneExecutor();
  ~TOneByOneExecutor() override;
  void Init() override;
  void Finish() override;
  void WriteRow(int row) override;
  void SetValue(int row, int index, std::string_view text) override;
  void SetQuery(TSqliteQuery* query) override;
  void CommitRows() override;
  void Abort() override;

 private:
  enum TBindKind { bkText, bkNumber, bkBoolean, bkDate, bkTextLob, bkVarBytes, bkBinaryLob };
  void Bind(int index, std::string_view text);
  void BindNumber(TSqliteParam& p, int index, std::string_view v, bool integer);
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
  std::string FScratch;
  // The load type asks what each row did: updates and upserts.
  bool FTrackChanges = false;
  bool FTrackInserts = false;
  // An upsert whose key no unique constraint covers: the row is inserted
  // by this statement when the update matched none (it shares the values).
  std::unique_ptr<TSqliteQuery> FInsertQuery;
  // Update and upsert: the key's column, whose value a record must have.
  int FKeyIndex = -1;
};
