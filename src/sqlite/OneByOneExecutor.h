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

  std::string dateLog_;
  std::string providerName_;
  bool useUnicode_ = false;
  std::unique_ptr<TDBHelper> helper_;
  std::vector<TSqliteParam*> params_;
  std::vector<TFieldType> fieldTypes_;
  std::vector<TBindKind> kinds_;
  std::vector<std::string> nullIfs_;
  std::vector<std::string> dateFormats_;
  // Per date column: the length of the value shape whose rewrite is the
  // value itself (0 = always ask the parser).
  std::vector<int> identityDateShape_;
  std::string scratch_;
  // The load type asks what each row did: updates and upserts.
  bool trackChanges_ = false;
  bool trackInserts_ = false;
};
