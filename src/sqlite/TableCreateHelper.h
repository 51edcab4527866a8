#pragma once
// Proposes destination columns for the fields of a source.
#include <string>
#include <vector>

#include "engine/NameValueList.h"
#include "sqlite/FieldTypeProposalMap.h"

class TTableCreateHelper {
 public:
  std::string Schema;
  std::string DefaultTableName;
  std::vector<std::string> PlainFieldNames;

  // columns: name=field type name (e.g. Price=ftFloat), in source order.
  void ProposeTypes(const TNameValueList& columns, const std::string& kind);
  // name -> column type, in source order.
  const TNameValueList& ProposedColumns() const { return FProposed; }
  // The dialog's rows when no types were proposed: every plain field name
  // (an empty one named "Field_" + index, a repeated one given "_" + n)
  // with the default column type.
  TNameValueList ProposalsFromPlainNames(const std::string& defaultColumnType) const;

 private:
  TNameValueList FProposed;
  TFieldTypeProposalMap FMap;
};
