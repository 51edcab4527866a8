#pragma once
// Records as the reading thread of a run hands them to the writing thread:
// plain data, the values' text in one buffer, reused batch after batch so
// that values cost no allocation of their own.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "engine/ChildRows.h"
#include "engine/ValuePreparer.h"

struct TBatchValue {
  // Failed: the reader could not give even the unfiltered value.
  enum TKind : std::uint8_t { Text, Null, Missing, Failed };
  // Text: the value's place in the batch's text.
  std::size_t Offset = 0;
  std::size_t Length = 0;
  TKind Kind = Text;
  // The filtered value raised (index in the batch's errors, else -1): the
  // value above is then the unfiltered one, which the bad file shows.
  int Error = -1;
};

// A value as the writer's preparer left it (see TValuePreparer).
struct TBatchPrepared {
  // Not prepared (an earlier value of the record failed, or no preparer).
  bool Ready = false;
  // The preparation raised: index in the batch's errors, else -1.
  int Error = -1;
  TPreparedValue::TKind Kind = TPreparedValue::pkNull;
  std::int64_t Integer = 0;
  double Real = 0;
  // Text, Blob: the bytes' place in the batch's text.
  std::size_t Offset = 0;
  std::size_t Length = 0;
};

struct TBatchRecord {
  // The reader's record number on the record and after the Next that left
  // it (the number error reports name when that Next raised).
  std::int64_t RecNo = 0;
  std::int64_t RecNoAfter = 0;
  // Its first value in the batch's values; the reader's column count follow.
  std::size_t FirstValue = 0;
  // The record is no record at all: index of its error and source text in
  // Messages, else -1.
  int Broken = -1;
  // The Next that left the record raised: index in Errors, else -1.
  int NextError = -1;
  // Its child rows (the "Child Tables" mode): index in Children, else -1.
  int Children = -1;
};

struct TRowBatch {
  std::string Text;
  std::vector<TBatchValue> Values;
  // Beside Values when the writer prepares them.
  std::vector<TBatchPrepared> Prepared;
  std::vector<TBatchRecord> Records;
  std::vector<std::string> Messages;
  std::vector<std::exception_ptr> Errors;
  // Slots reused batch after batch; the first ChildCount are this batch's.
  std::vector<TChildRecord> Children;
  std::size_t ChildCount = 0;
  std::size_t ChildBytes = 0;
  // No records follow this batch: the source ended, the reading was
  // stopped, or the reader raised (Failure, to be raised where the loop
  // asks for the next record).
  bool Last = false;
  std::exception_ptr Failure;

  void Clear() {
    Text.clear();
    Values.clear();
    Prepared.clear();
    Records.clear();
    Messages.clear();
    Errors.clear();
    ChildCount = 0;
    ChildBytes = 0;
    Last = false;
    Failure = nullptr;
  }
};
