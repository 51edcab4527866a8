/*
 * Default dialect behaviour shared by database helpers: escaping, parameter text and qualified
 * names.
 */
#include "sqlite/DBHelper.h"

#include <typeinfo>

#include "infra/Exception.h"
#include "infra/RttiUtil.h"
#include "infra/StrUtil.h"

std::string TDBHelper::EscapeText(std::string_view text) const {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Each single quote is doubled: it's becomes it''s.
    if (c == '\'') out.push_back('\'');
    out.push_back(c);
  }
  return out;
}

std::string TDBHelper::GetValueParam(std::string_view param, std::string_view) const {
  // Parameters take a colon prefix, so "id" gives ":id"; the database type is ignored.
  return ":" + std::string(param);
}

std::string TDBHelper::GetLobParam(std::string_view param, std::string_view) const { return ":" + std::string(param); }

std::string TDBHelper::GetStringToDateFunction(TFieldType) const {
  // A helper that says it needs the function must override this; otherwise the empty text means
  // none is used.
  if (NeedStringToDateFunction())
    throw EError("Class: " + TRttiUtil::ClassNameOf(typeid(*this)) + " Should implement GetStringToDateFunction");
  return {};
}

std::string TDBHelper::GetQualifiedName(std::string_view schema, std::string_view table) const {
  std::string result = QuoteName(Trim(table));
  std::string_view s = Trim(schema);
  // Both parts are trimmed, and a blank schema leaves just the quoted table.
  if (!s.empty()) result = QuoteName(s) + "." + result;
  return result;
}

std::string TDBHelper::QuoteNames(const std::vector<std::string>& names) const {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i) out += ",";
    out += QuoteName(names[i]);
  }
  return out;
}
