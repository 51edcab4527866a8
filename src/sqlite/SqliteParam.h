#pragma once
// A named parameter of a prepared statement. Setting a value binds it at
// once; text handed to SetAsString is copied into a buffer the parameter
// keeps (its capacity is reused), so the bind itself never allocates once
// the buffer has grown to the longest value.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/FieldType.h"

struct sqlite3_stmt;

class TSqliteParam {
 public:
  TSqliteParam(sqlite3_stmt* stmt, int index, std::string name);

  const std::string& Name() const { return FName; }
  int Index() const { return FIndex; }
  TFieldType DataType() const { return FDataType; }
  void SetDataType(TFieldType type) { FDataType = type; }
  // Every parameter here is an input parameter; kept for callers' symmetry.
  void SetInput() {}

  void Clear();
  void SetAsString(std::string_view text);
  // The caller keeps text alive and unchanged until the statement ran.
  void SetAsStaticText(std::string_view text);
  void SetAsInteger(std::int64_t value);
  void SetAsFloat(double value);
  void SetAsBoolean(bool value);
  void SetAsBlob(std::string_view bytes);
  bool IsNull() const { return FIsNull; }
  // Buffer the caller may fill and then bind with BindBuffer (no copy).
  std::string& Buffer() { return FBuffer; }
  void BindBuffer();
  // Every value set from now on is bound to the parameter of that index of
  // a second statement too (an upsert's insert after its update); null
  // ends it.
  void SetMirror(sqlite3_stmt* stmt, int index) {
    FMirror = stmt;
    FMirrorIndex = index;
  }

 private:
  template <class TBind>
  void Bind(TBind bind);
  sqlite3_stmt* FStmt;
  int FIndex;
  sqlite3_stmt* FMirror = nullptr;
  int FMirrorIndex = 0;
  std::string FName;
  TFieldType FDataType = ftUnknown;
  bool FIsNull = true;
  std::string FBuffer;
};
