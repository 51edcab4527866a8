/*
 * An INI file whose content is cached as a TDoc of parsed lines that keeps each raw line, so
 * saving writes comments, blank lines and unknown lines back as they were. Every read and write
 * starts with Load, which reuses the cache while the file's stat is unchanged and more than two
 * seconds old, and otherwise re-reads the bytes and reparses only when they differ. Writes edit
 * the cached lines and Save them at once, in the encoding the file was read in. Names compare
 * case-insensitively; reads and writes use only the first section of a name, while EraseSection
 * removes every one.
 */
#include "infra/IniFile.h"

#include <sys/stat.h>

#include <charconv>
#include <chrono>
#include <cstdio>

#include "infra/CodePage.h"
#include "infra/Exception.h"
#include "infra/FileUtil.h"
#include "infra/StrUtil.h"

// Other covers blank lines, ";" comments and malformed lines: they are written back but never
// matched.
enum class TLineKind { Other, Section, Key };
enum class TFileEncoding { Ansi, Utf8Bom, Utf16Bom };

// raw is what Save writes; name and value are set only for Section and Key lines.
struct TIniFile::TLine {
  std::string raw;
  TLineKind kind = TLineKind::Other;
  std::string name;   // section or key name, trimmed
  std::string value;  // key value, trimmed and unquoted
};

// Load compares exists, size, mtimeNs, inode and bytes with the file to decide whether this parse
// still holds; exists false with size -1 means the file was missing.
struct TIniFile::TDoc {
  std::vector<TLine> lines;
  TFileEncoding encoding = TFileEncoding::Ansi;
  std::string bytes;  // the file as last read or written
  bool exists = false;
  long long mtimeNs = 0;
  long long size = -1;
  unsigned long long inode = 0;
};

namespace {

using TLine = TIniFile::TLine;
using TDoc = TIniFile::TDoc;

TLine ParseLine(std::string raw) {
  TLine line;
  line.raw = std::move(raw);
  std::string_view t = Trim(line.raw);
  // Only ";" opens a comment; a "#" line is read as a key line when it holds "=".
  if (t.empty() || t.front() == ';') return line;
  if (t.front() == '[') {
    // The last "]" closes the name, so key paths holding file names with "]" survive.
    const auto close = t.rfind(']');
    // The name runs to the last "]": "[C:\a]b]" gives "C:\a]b". Without any "]" it runs to the
    // end: "[abc" gives "abc".
    const std::string_view name = t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
    if (!TIniFile::IsValidName(name)) return line;
    line.kind = TLineKind::Section;
    line.name = std::string(Trim(name));
    return line;
  }
  const auto eq = t.find('=');
  // The first "=" splits, so the value may itself hold "="; a line without "=" or with a control
  // character in the name stays Other.
  if (eq == std::string_view::npos || !TIniFile::IsValidName(t.substr(0, eq))) return line;
  line.kind = TLineKind::Key;
  line.name = std::string(Trim(t.substr(0, eq)));
  std::string_view v = Trim(t.substr(eq + 1));
  // One pair of matching outer quotes is removed: 'x' gives x, while "x' keeps both quotes.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  line.value = std::string(v);
  return line;
}

TLine MakeKeyLine(std::string_view key, std::string_view value) {
  std::string raw(key);
  raw += '=';
  raw += value;
  // Parsing the built line makes the stored value match what a later read returns, trimmed and
  // unquoted.
  return ParseLine(std::move(raw));
}

bool StatFile(const std::string& path, TDoc& doc) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    doc.exists = false;
    doc.size = -1;
    doc.mtimeNs = 0;
    doc.inode = 0;
    return false;
  }
  doc.exists = true;
  doc.size = st.st_size;
  // Seconds and nanoseconds are combined so changes within one second still differ.
  doc.mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  doc.inode = st.st_ino;
  return true;
}

void SplitLines(std::string_view text, std::vector<TLine>& lines) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    const bool last = end == std::string_view::npos;
    if (last) end = text.size();
    std::size_t stop = end;
    // Both CRLF and LF end a line; a final line break adds no empty line, so "a\r\nb\n" gives the
    // lines "a" and "b".
    if (stop > start && text[stop - 1] == '\r') --stop;
    lines.push_back(ParseLine(std::string(text.substr(start, stop - start))));
    start = end + 1;
  }
}

// Index of the first header of the section, or -1.
long FindSection(const TDoc& doc, std::string_view section) {
  for (std::size_t i = 0; i < doc.lines.size(); ++i)
    if (doc.lines[i].kind == TLineKind::Section && SameText(doc.lines[i].name, section)) return static_cast<long>(i);
  return -1;
}

// One past the last line of the section that starts at header.
std::size_t SectionEnd(const TDoc& doc, long header) {
  std::size_t i = static_cast<std::size_t>(header) + 1;
  while (i < doc.lines.size() && doc.lines[i].kind != TLineKind::Section) ++i;
  return i;
}

const TLine* FindKey(const TDoc& doc, std::string_view section, std::string_view key) {
  const long header = FindSection(doc, section);
  if (header < 0) return nullptr;
  const std::size_t end = SectionEnd(doc, header);
  for (std::size_t i = static_cast<std::size_t>(header) + 1; i < end; ++i)
    if (doc.lines[i].kind == TLineKind::Key && SameText(doc.lines[i].name, key)) return &doc.lines[i];
  return nullptr;
}

std::string EscapeControls(std::string_view name) {
  std::string out;
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < ' ') {
      char hex[8];
      // Control characters are shown as hex in the message, e.g. a line feed as \x0A.
      std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

void CheckName(std::string_view name) {
  if (!TIniFile::IsValidName(name))
    throw EError("Invalid section or key name \"" + EscapeControls(name) + "\": it holds a control character.");
}

// Sets one key in the document (no disk access).
void SetKey(TDoc& doc, std::string_view section, std::string_view key, std::string_view value) {
  CheckName(section);
  CheckName(key);
  // A section not found is appended at the end of the file, with the key under it.
  long header = FindSection(doc, section);
  if (header < 0) {
    doc.lines.push_back(ParseLine("[" + std::string(section) + "]"));
    doc.lines.push_back(MakeKeyLine(key, value));
    return;
  }
  const std::size_t end = SectionEnd(doc, header);
  // insertAt ends up after the section's last non-blank line, so a new key goes there and the
  // blank lines before the next header stay after it.
  std::size_t insertAt = static_cast<std::size_t>(header) + 1;
  for (std::size_t i = insertAt; i < end; ++i) {
    TLine& line = doc.lines[i];
    if (line.kind == TLineKind::Key && SameText(line.name, key)) {
      line = MakeKeyLine(key, value);
      return;
    }
    if (!Trim(line.raw).empty()) insertAt = i + 1;
  }
  doc.lines.insert(doc.lines.begin() + static_cast<long>(insertAt), MakeKeyLine(key, value));
}

}  // namespace

bool TIniFile::IsValidName(std::string_view name) {
  // Tab is the one control character allowed in a name.
  for (const char c : name)
    if (static_cast<unsigned char>(c) < ' ' && c != '\t') return false;
  return true;
}

TIniFile::TIniFile(std::string fileName) : FFileName(std::move(fileName)) {}

TIniFile::~TIniFile() { delete FDoc; }

TIniFile::TDoc& TIniFile::Load() const {
  TDoc now;
  StatFile(FFileName, now);
  // A missing cache counts as changed.
  const bool sameStat = FDoc && FDoc->exists == now.exists && FDoc->size == now.size && FDoc->mtimeNs == now.mtimeNs &&
                        FDoc->inode == now.inode;
  // For a missing file, the cache is replaced only when the stat changed, by a TDoc with no lines,
  // so every read takes its default.
  if (!now.exists) {
    if (!sameStat) {
      delete FDoc;
      FDoc = new TDoc(now);
    }
    return *FDoc;
  }
  // File times are coarse (a clock tick): a change within the last seconds
  // may not show in them, so recent files are compared by content.
  const long long nowNs =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  // Reused without reading only when the stat matches and the file is more than two seconds old; a
  // file saved one second ago is read again and compared byte for byte.
  if (sameStat && nowNs - now.mtimeNs > 2000000000LL) return *FDoc;
  std::string bytes;
  try {
    bytes = ReadFileToString(FFileName);
  } catch (const EInOutError&) {
    // An unreadable file is treated as empty, so reads give their defaults and the next save
    // replaces it.
    bytes.clear();  // unreadable: every key takes its default
  }
  // Same bytes: the parse is kept and only the stat is brought up to date.
  if (FDoc && FDoc->exists && FDoc->bytes == bytes) {
    FDoc->size = now.size;
    FDoc->mtimeNs = now.mtimeNs;
    FDoc->inode = now.inode;
    return *FDoc;
  }
  auto* doc = new TDoc(now);
  std::string text;
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    doc->encoding = TFileEncoding::Utf8Bom;
    text = bytes.substr(3);
  } else if (bytes.size() >= 2 && bytes.compare(0, 2, "\xFF\xFE") == 0) {
    doc->encoding = TFileEncoding::Utf16Bom;
    text = ConvertEncoding(std::string_view(bytes).substr(2), "UTF-16LE", "UTF-8");
  } else {
    // Without a BOM the bytes are taken in the system code page; lines are always held as UTF-8.
    text = AnsiToUtf8(bytes);
  }
  SplitLines(text, doc->lines);
  doc->bytes = std::move(bytes);
  // The old TDoc is freed here, so a reference from an earlier Load must not be used after a Load
  // that reparses.
  delete FDoc;
  FDoc = doc;
  return *FDoc;
}

void TIniFile::Save(TDoc& doc) {
  std::string text;
  for (const TLine& line : doc.lines) {
    text += line.raw;
    // Lines are always written with CRLF, even when the file used LF.
    text += "\r\n";
  }
  std::string bytes;
  switch (doc.encoding) {
    case TFileEncoding::Ansi:
      // Characters the code page lacks are saved as "?".
      bytes = Utf8ToAnsi(text);
      break;
    case TFileEncoding::Utf8Bom:
      bytes = "\xEF\xBB\xBF" + text;
      break;
    case TFileEncoding::Utf16Bom:
      bytes = "\xFF\xFE" + ConvertEncoding(text, "UTF-8", "UTF-16LE");
      break;
  }
  try {
    WriteStringToFile(FFileName, bytes);
  } catch (const EInOutError&) {
    // The cache is dropped so the next Load reads the file again.
    delete FDoc;  // the file is no longer what the cache says
    FDoc = nullptr;
    throw EError("Unable to write to " + FFileName);
  }
  // Storing the new stat and bytes lets the next Load see its own write as unchanged.
  StatFile(FFileName, doc);
  doc.bytes = std::move(bytes);
}

bool TIniFile::ReadRaw(std::string_view section, std::string_view key, std::string& value) const {
  const TLine* line = FindKey(Load(), section, key);
  if (!line) return false;
  value = line->value;
  return true;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
  std::string value;
  if (!ReadRaw(section, key, value)) value = std::string(def);
  const std::size_t limit = MaxValueLength();
  // A value longer than MaxValueLength(), read or default, is cut to the prefix Utf8Left gives for
  // that limit.
  if (value.size() > limit) value.resize(Utf8Left(value, limit).size());
  return value;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  TDoc& doc = Load();
  SetKey(doc, section, key, value);
  // Each WriteString saves the whole file once; WriteSectionValues sets all its keys before a
  // single save.
  Save(doc);
}

void TIniFile::WriteSectionValues(std::string_view section, const TValues& values) {
  TDoc& doc = Load();
  for (const auto& [key, value] : values) SetKey(doc, section, key, value);
  Save(doc);
}

int TIniFile::ReadInteger(std::string_view section, std::string_view key, int def) const {
  std::string text;
  if (!ReadRaw(section, key, text)) return def;
  std::string_view t = Trim(text);
  bool negative = false;
  if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  int base = 10;
  // "0x1F" and "$1F" are hexadecimal; a bare "0x" or "$" is read as decimal and so gives def.
  if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
    base = 16;
    t.remove_prefix(2);
  } else if (t.size() > 1 && t[0] == '$') {
    base = 16;
    t.remove_prefix(1);
  }
  if (t.empty()) return def;
  long long v = 0;
  auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v, base);
  // Trailing characters give def: "12a" is not read as 12.
  if (ec != std::errc() || ptr != t.data() + t.size()) return def;
  if (negative) v = -v;
  // Hex values wrap to 32 bits: "0xFFFFFFFF" gives -1 and "0x80000000" gives -2147483648. Decimal
  // "4294967295" is out of range and gives def.
  if (base == 16 && v > 0x7FFFFFFFLL && v <= 0xFFFFFFFFLL) v -= 0x100000000LL;
  if (v < -2147483648LL || v > 2147483647LL) return def;
  return static_cast<int>(v);
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  WriteString(section, key, std::to_string(value));
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
  // Any non-zero number is true; text such as "yes" is not a number and gives def.
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

// A section holding no key lines counts as missing.
bool TIniFile::SectionExists(std::string_view section) const { return !ReadSection(section).empty(); }

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const {
  return FindKey(Load(), section, key) != nullptr;
}

std::vector<std::string> TIniFile::ReadSection(std::string_view section) const {
  std::vector<std::string> keys;
  for (auto& [key, value] : ReadSectionValues(section)) keys.push_back(std::move(key));
  return keys;
}

TIniFile::TValues TIniFile::ReadSectionValues(std::string_view section) const {
  const TDoc& doc = Load();
  TValues values;
  const long header = FindSection(doc, section);
  if (header < 0) return values;
  const std::size_t end = SectionEnd(doc, header);
  for (std::size_t i = static_cast<std::size_t>(header) + 1; i < end; ++i) {
    const TLine& line = doc.lines[i];
    if (line.kind != TLineKind::Key) continue;
    // For a repeated key the first value wins, as in FindKey.
    bool seen = false;
    for (const auto& kv : values)
      if (SameText(kv.first, line.name)) seen = true;
    if (!seen) values.emplace_back(line.name, line.value);
  }
  return values;
}

std::vector<std::string> TIniFile::ReadSections() const {
  const TDoc& doc = Load();
  std::vector<std::string> names;
  for (const TLine& line : doc.lines) {
    if (line.kind != TLineKind::Section) continue;
    bool seen = false;
    for (const auto& n : names)
      if (SameText(n, line.name)) seen = true;
    if (!seen) names.push_back(line.name);
  }
  return names;
}

void TIniFile::EraseSection(std::string_view section) {
  TDoc& doc = Load();
  bool changed = false;
  // The search runs again after each erase because the indexes shift; every section of that name
  // is removed.
  for (long header; (header = FindSection(doc, section)) >= 0;) {
    const std::size_t end = SectionEnd(doc, header);
    doc.lines.erase(doc.lines.begin() + header, doc.lines.begin() + static_cast<long>(end));
    changed = true;
  }
  // Nothing is written when no section matched.
  if (changed) Save(doc);
}

void TIniFile::DeleteKey(std::string_view section, std::string_view key) {
  TDoc& doc = Load();
  const long header = FindSection(doc, section);
  if (header < 0) return;
  const std::size_t end = SectionEnd(doc, header);
  for (std::size_t i = static_cast<std::size_t>(header) + 1; i < end; ++i) {
    if (doc.lines[i].kind == TLineKind::Key && SameText(doc.lines[i].name, key)) {
      // Only the first matching key is removed.
      doc.lines.erase(doc.lines.begin() + static_cast<long>(i));
      Save(doc);
      return;
    }
  }
}

void TIniFile::EnsureSection(std::string_view section) {
  CheckName(section);
  TDoc& doc = Load();
  if (FindSection(doc, section) >= 0) return;
  // A new header goes at the end of the file; nothing is saved when the section already exists.
  doc.lines.push_back(ParseLine("[" + std::string(section) + "]"));
  Save(doc);
}
