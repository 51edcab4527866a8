#include "json/WholeJsonObjectReader.h"

#include "infra/Log.h"
#include "infra/StrUtil.h"
#include "json/CompressedInput.h"
#include "json/TextFileUtil.h"

namespace {
const char kNotValid[] = "maybe not a valid JSON file";
}

TWholeJsonObjectReader::TWholeJsonObjectReader(const std::string& fileName) : TJsonObjectReader(fileName) {
  try {
    // Records inside arrays stay text until read: a big array costs little
    // beyond the file itself.
    FFirstDoc = IsCompressedFile(fileName) ? ParseCompressedFile(fileName, true) : ParseFile(fileName, true);
    if (FFirstDoc && FFirstDoc->LineCount(2) == 1) {
      const std::string_view t = Trim(FFirstDoc->Text());
      if (t.empty() || t.back() != '}')
        throw EError("File \"" + fileName + "\" maybe not a valid JSON file.");
    }
    if (!FFirstDoc) throw EError("File \"" + fileName + "\" holds no JSON value.");
  } catch (const std::exception& e) {
    const std::string message = e.what();
    if (message.find(kNotValid) != std::string::npos) throw;
    TLog::GetLogger()->Debug("ParseFile Exception: " + message);
    try {
      auto doc = std::make_unique<TdwsJSONDocument>();
      doc->SetLazyElements(true);
      const bool found = doc->ParseOwned(RepairJsonText(fileName), jdoOverwrite);
      FFirstDoc = found ? std::move(doc) : nullptr;
    } catch (const std::exception& e2) {
      throw EError(e2.what());
    }
  }
  CountRecords();
}

std::string RepairJsonText(const std::string& fileName) {
  const std::string all = ReadAllText(fileName);
  std::string_view t = Trim(all);
  if (t.empty()) return {};
  if (t.front() == '{') {
    const std::string_view rest = Trim(t.substr(1));
    if (!rest.empty() && rest.front() == '[') {
      std::string_view r = rest;
      if (!r.empty() && r.back() == '}') r.remove_suffix(1);
      return std::string(r);
    }
    return std::string(t);
  }
  if (t.substr(0, 5) == "data(") {
    std::string_view r = t.substr(5);
    if (!r.empty() && r.back() == ')') r.remove_suffix(1);
    return std::string(r);
  }
  if (t.front() == '#') {
    while (!t.empty() && t.front() == '#') {
      const std::size_t lf = t.find('\n');
      t = lf == std::string_view::npos ? std::string_view() : Trim(t.substr(lf + 1));
    }
    return std::string(t);
  }
  if (t.front() == '[') return std::string(t);
  const std::size_t brace = t.find('{');
  std::string repaired(1, '{');
  if (brace != std::string_view::npos) repaired.append(t.substr(brace + 1));
  return repaired;
}
