/*
 * Proposes destination column types for source fields. ProposeTypes maps stripped field type names
 * through FMap, applies the default-type setting to strings, and lets a registered DB helper
 * adjust the result, logging the input and output. ProposalsFromPlainNames gives every plain name
 * the default type, making empty and repeated names unique.
 */
#include "sqlite/TableCreateHelper.h"

#include "infra/Log.h"
#include "infra/RttiUtil.h"
#include "infra/Settings.h"
#include "infra/StrUtil.h"
#include "sqlite/DBHelper.h"
#include "sqlite/DBObjectFactory.h"

namespace {
std::string Lines(const TNameValueList& list) {
  std::string text;
  for (const std::string& l : list.ToLines()) text += l + "\r\n";
  return text;
}
}  // namespace

void TTableCreateHelper::ProposeTypes(const TNameValueList& columns, const std::string& kind) {
  // FMap is keyed by the normalised, lower-cased kind, while the helper lookup below uses kind as
  // given.
  std::string normalised = LowerCase(NormalizeDBKind(kind));
  FMap.SetDBType(normalised);
  TLogger* log = TLog::GetLogger();
  log->Debug("Source DB Type: Query");
  log->Debug(Lines(columns));
  FProposed.Clear();
  for (const auto& [name, typeName] : columns) {
    std::string t = LowerCase(typeName);
    // Every "ft" is removed, so "ftFloat" gives "float" and "ftWideString" gives "widestring".
    for (size_t p; (p = t.find("ft")) != std::string::npos;) t.erase(p, 2);
    // Only the exact type "string" takes the configured default type, and only when that setting
    // is non-empty.
    if (t == "string" && !TSettings::DefaultFieldType().empty())
      FProposed.Add(name, TSettings::DefaultFieldType());
    else
      FProposed.Add(name, FMap.Propose(t));
  }
  // The helper adjusts types only when a class for this kind is registered; otherwise the map's
  // proposals stand.
  if (TRttiUtil::IsRegistered(KindClassName(kind, "DBHelper")))
    TDBObjectFactory::CreateDBHelper(kind)->AdjustFieldTypes(FProposed);
  log->Debug("Dest DB Type: " + kind);
  log->Debug(Lines(FProposed));
}

TNameValueList TTableCreateHelper::ProposalsFromPlainNames(const std::string& defaultColumnType) const {
  TNameValueList result;
  for (size_t i = 0; i < PlainFieldNames.size(); ++i) {
    // Example: names "a", "a", "" give "a", "a_2" and "Field_2", since the index counts from 0.
    std::string name = PlainFieldNames[i].empty() ? "Field_" + std::to_string(i) : PlainFieldNames[i];
    if (result.Contains(name)) {
      for (int n = 2;; ++n) {
        std::string candidate = name + "_" + std::to_string(n);
        if (!result.Contains(candidate)) {
          name = candidate;
          break;
        }
      }
    }
    result.Add(name, defaultColumnType);
  }
  return result;
}
