#include "json/WholeJsonObjectReader.h"

#include "infra/FileUtil.h"
#include "infra/Log.h"
#include "infra/StrUtil.h"
#include "json/CharsetUtil.h"
#include "json/CompressedInput.h"

namespace {
// Decoded as the first parse decodes the file.
std::string DecodedFileText(const std::string& fileName) {
  return DecodeDocumentText(IsCompressedFile(fileName) ? ReadOriginalBytes(fileName) : ReadFileToString(fileName));
}

// Raised for text after a document: the message names the place, and no
// repair may hide it.
class ETrailingText : public EError {
 public:
  using EError::EError;
};

// An object, or an array holding only objects: values that are records.
bool IsRecords(const TdwsJSONValue* v) {
  if (!v) return false;
  if (v->Kind() == jvtObject) return true;
  if (v->Kind() != jvtArray) return false;
  for (int i = 0; i < v->ElementCount(); ++i)
    if (v->ElementAt(i)->Kind() != jvtObject) return false;
  return true;
}

// Appends the records of a value's text to a joined array's text.
void AppendRecords(std::string& joined, std::string_view value, TdwsJSONValueType kind) {
  if (kind == jvtArray) value = TrimJsonText(value.substr(1, value.size() - 2));
  if (value.empty()) return;
  if (joined.size() > 1) joined += ',';
  joined.append(value);
}
}  // namespace

TWholeJsonObjectReader::TWholeJsonObjectReader(const std::string& fileName, const TWorkControl* work)
    : TJsonObjectReader(fileName) {
  try {
    // Records inside arrays stay text until read: a big array costs little
    // beyond the file itself.
    FFirstDoc =
        IsCompressedFile(fileName) ? ParseCompressedFile(fileName, true, work) : ParseFile(fileName, true, work);
    if (!FFirstDoc) throw EError("File \"" + fileName + "\" holds no JSON value.");
    TakeFollowingValues();
  } catch (const ETrailingText&) {
    throw;
  } catch (const ECancelled&) {
    throw;
  } catch (const EInOutError&) {
    // An unreadable file is not repaired by reading it again.
    throw;
  } catch (const std::exception& e) {
    TLog::GetLogger()->Debug(std::string("ParseFile Exception: ") + e.what());
    const std::string decoded = DecodedFileText(fileName);
    TRepairedJsonText repaired = RepairDecodedJsonText(decoded);
    try {
      auto doc = std::make_unique<TdwsJSONDocument>();
      doc->SetLazyElements(true);
      const bool found = doc->ParseOwned(std::move(repaired.Text), jdoOverwrite);
      FFirstDoc = found ? std::move(doc) : nullptr;
    } catch (const EdwsJSONParseError& e2) {
      // The place in the file, not in the repaired text.
      EdwsJSONParseError placed(decoded, repaired.Start + e2.Offset, e2.Reason);
      placed.FileName = fileName;
      throw placed;
    }
    if (FFirstDoc) TakeFollowingValues(decoded, repaired.Start);
  }
  CountRecords();
}

void TWholeJsonObjectReader::TakeFollowingValues(std::string_view fileText, std::size_t start) {
  const std::string_view text = FFirstDoc->Text();
  std::size_t at = FFirstDoc->TrailingStart();
  if (at >= text.size()) return;
  auto fail = [&](std::size_t offset) {
    throw ETrailingText("File \"" + FFileName + "\": text after the JSON document at " +
                        (fileText.empty() ? TextPosition(text, offset) : TextPosition(fileText, start + offset)) +
                        ". It is neither JSON objects nor arrays of objects.");
  };
  const TdwsJSONValue* root = FFirstDoc->Root();
  if (!IsRecords(root)) fail(at);
  if (text[at] == ',') {
    at = SkipBlanksAndComments(text, at + 1);
    if (at >= text.size()) fail(at);
  }
  std::string joined = "[";
  const std::size_t rootStart = SkipBlanksAndComments(text, 0);
  AppendRecords(joined, text.substr(rootStart, FFirstDoc->RootEnd() - rootStart), root->Kind());
  TdwsJSONDocument next;
  next.SetLazyElements(true);
  while (at < text.size()) {
    const std::string_view rest = text.substr(at);
    bool records = false;
    try {
      records = next.ParseBorrowed(rest) && IsRecords(next.Root());
    } catch (const std::exception&) {
      records = false;
    }
    if (!records) fail(at);
    AppendRecords(joined, rest.substr(0, next.RootEnd()), next.Root()->Kind());
    at += next.TrailingStart();
    // Objects written one after another are often separated by commas.
    if (at < text.size() && text[at] == ',') at = SkipBlanksAndComments(text, at + 1);
  }
  joined += ']';
  TLog::GetLogger()->Debug("File \"" + FFileName +
                           "\" holds several JSON documents; their records are read one after another.");
  auto doc = std::make_unique<TdwsJSONDocument>();
  doc->SetLazyElements(true);
  doc->ParseOwned(std::move(joined), jdoOverwrite);
  FFirstDoc = std::move(doc);
}

std::string RepairJsonText(const std::string& fileName) {
  return RepairDecodedJsonText(DecodedFileText(fileName)).Text;
}

TRepairedJsonText RepairDecodedJsonText(std::string_view all) {
  auto part = [&](std::string_view r) {
    return TRepairedJsonText{std::string(r), static_cast<std::size_t>(r.data() - all.data())};
  };
  std::string_view t = Trim(all);
  if (t.empty()) return {};
  if (t.front() == '{') {
    const std::string_view rest = Trim(t.substr(1));
    if (!rest.empty() && rest.front() == '[') {
      std::string_view r = rest;
      if (!r.empty() && r.back() == '}') r.remove_suffix(1);
      return part(r);
    }
    return part(t);
  }
  if (t.substr(0, 5) == "data(") {
    std::string_view r = t.substr(5);
    if (!r.empty() && r.back() == ')') r.remove_suffix(1);
    return part(r);
  }
  if (t.front() == '#') {
    while (!t.empty() && t.front() == '#') {
      const std::size_t lf = t.find('\n');
      t = lf == std::string_view::npos ? std::string_view() : Trim(t.substr(lf + 1));
    }
    return t.empty() ? TRepairedJsonText{} : part(t);
  }
  if (t.front() == '[') return part(t);
  // The brace put in front stands where the first one of the text was.
  const std::size_t brace = t.find('{');
  TRepairedJsonText repaired{"{", static_cast<std::size_t>(t.data() - all.data())};
  if (brace != std::string_view::npos) {
    repaired.Start += brace;
    repaired.Text.append(t.substr(brace + 1));
  }
  return repaired;
}
