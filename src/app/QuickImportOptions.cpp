/*
 * Reads and checks the quick-import options. Value trims each argument, Number and Choose turn
 * text into a bounded integer or a position in a word list, and Fail throws one EError naming the
 * option. Parse applies these option by option and throws at the first bad value. Fields not given
 * keep the struct's defaults or the fallback passed to Number.
 */
#include "app/QuickImportOptions.h"

#include <charconv>
#include <climits>

#include "infra/Exception.h"
#include "infra/FileUtil.h"
#include "infra/StrUtil.h"
#include "json/JsonReader.h"

namespace {

std::string Value(const TNameValueList& params, const char* name) { return std::string(Trim(params.Value(name))); }

[[noreturn]] void Fail(const std::string& option, const std::string& text) {
  throw EError("Option " + option + ": " + text);
}

// One of the listed words (any case); the error lists them all.
int Choose(const std::string& option, const std::string& value, const std::vector<const char*>& allowed) {
  for (std::size_t i = 0; i < allowed.size(); ++i)
    if (SameText(value, allowed[i])) return static_cast<int>(i);
  std::string list;
  for (const char* a : allowed) list += std::string(list.empty() ? "" : "|") + a;
  Fail(option, "\"" + value + "\" is not allowed; allowed values: " + list + ".");
}

// Empty text gives fallback. Otherwise the whole text must parse as a decimal int within [min,
// max], so "12abc", "+5", a value too large for int, and "-1" against a minimum of 0 all fail.
int Number(const TNameValueList& params, const char* option, int fallback, int min, int max) {
  const std::string text = Value(params, option);
  if (text.empty()) return fallback;
  int v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || v < min || v > max)
    Fail(option, "\"" + text + "\" is not allowed; allowed values: a whole number from " + std::to_string(min) +
                     " to " + std::to_string(max) + ".");
  return v;
}

}  // namespace

const std::vector<std::string>& TQuickImportOptions::OptionNames() {
  static const std::vector<std::string> names = {"source",          "table",      "data_item",    "sublevel",
                                                 "record_on",       "array_data", "load_type",    "update_key",
                                                 "errors_to_allow", "skip_rows",  "convert_rows", "date_format",
                                                 "save_session",    "dry_run",    "nullif"};
  return names;
}

bool TQuickImportOptions::IsRequested(const TNameValueList& params) { return !Value(params, "source").empty(); }

TQuickImportOptions TQuickImportOptions::Parse(const TNameValueList& params) {
  TQuickImportOptions o;
  o.Source = Value(params, "source");
  if (o.Source.empty()) Fail("source", "a file, a folder, an http(s) URL or \"-\" for standard input is needed.");
  // source starts a job of its own, so any other job option given alongside it is an error.
  for (const char* job : {"session", "workspace", "sql", "dest_sql", "source_sql"})
    if (!Value(params, job).empty()) Fail("source", std::string("cannot be combined with ") + job + "=.");
  o.Table = Value(params, "table");
  o.DataItem = Value(params, "data_item");
  o.Sublevel = Number(params, "sublevel", 1, 1, 10);
  o.RecordOn = Value(params, "record_on");
  const std::string arrayData = Value(params, "array_data");
  // Choose position 0 ("use_first") leaves this default in place.
  o.ArrayDataMode = kUseFirstItem;
  if (!arrayData.empty()) {
    const int mode = Choose("array_data", arrayData, {"use_first", "flat", "child"});
    if (mode == 1) o.ArrayDataMode = kFlatArrayItems;
    if (mode == 2) o.ArrayDataMode = kChildTables;
  }
  // record_on is accepted only with the use_first mode.
  if (o.ArrayDataMode == kFlatArrayItems && !o.RecordOn.empty())
    Fail("record_on", "cannot be used with array_data=flat.");
  if (o.ArrayDataMode == kChildTables && !o.RecordOn.empty())
    Fail("record_on", "cannot be used with array_data=child.");
  const std::string loadType = Value(params, "load_type");
  if (!loadType.empty()) {
    static const char* kTypes[] = {"Append", "Replace", "Update", "Upsert"};
    // The matched lower-case word selects the capitalised name at the same position; "UPSERT"
    // gives "Upsert".
    o.LoadType = kTypes[Choose("load_type", loadType, {"append", "replace", "update", "upsert"})];
  }
  o.UpdateKey = Value(params, "update_key");
  // Checked after load_type so the message can name it; Append and Replace never require a key.
  if ((o.LoadType == "Update" || o.LoadType == "Upsert") && o.UpdateKey.empty())
    Fail("update_key", "load_type=" + LowerCase(o.LoadType) + " needs the key column(s), e.g. update_key=id.");
  o.ErrorsToAllow = Number(params, "errors_to_allow", 50, 0, INT_MAX);
  o.SkipRows = Number(params, "skip_rows", 0, 0, INT_MAX);
  o.ConvertRows = Number(params, "convert_rows", 0, 0, INT_MAX);
  const std::string dates = Value(params, "date_format");
  if (!dates.empty()) {
    // Each comma-separated item splits at its first colon, so the format may hold colons:
    // "ordered:yyyy-mm-dd hh24:mi:ss" gives column "ordered" and format "yyyy-mm-dd hh24:mi:ss".
    // An item without a colon has an empty column and fails.
    for (const std::string& item : SplitString(dates, ',')) {
      const std::size_t colon = item.find(':');
      const std::string column(Trim(item.substr(0, colon == std::string::npos ? 0 : colon)));
      const std::string format(colon == std::string::npos ? "" : Trim(item.substr(colon + 1)));
      if (column.empty() || format.empty())
        Fail("date_format", "\"" + item +
                                "\" is not allowed; allowed values: column:format,... e.g. "
                                "date_format=ordered:yyyy-mm-dd hh24:mi:ss");
      o.DateFormats.SetValue(column, format);
    }
  }
  o.SaveSession = Value(params, "save_session");
  if (!o.SaveSession.empty()) {
    // The extension is compared exactly as ExtractFileExt returns it, with no case folding.
    const std::string ext = ExtractFileExt(o.SaveSession);
    if (ext != ".jif" && ext != ".jin")
      Fail("save_session",
           "\"" + o.SaveSession + "\" is not allowed; allowed values: a file name ending in .jif or .jin.");
  }
  // Not trimmed: the text is compared as the values come.
  o.NullIf = params.Value("nullif");
  const std::string dry = Value(params, "dry_run");
  // Only "0" or "1" is accepted; with no value, DryRun stays false.
  if (!dry.empty()) o.DryRun = Choose("dry_run", dry, {"0", "1"}) == 1;
  return o;
}
