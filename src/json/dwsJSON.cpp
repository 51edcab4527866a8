/*
 * Parses JSON text into a compact tree whose strings, numbers and names point into the document's
 * text or its arena, writes values back out, and turns byte offsets into line and column text.
 * TdwsJSONDocument holds the text (its own string, a big block, or borrowed bytes); each parse
 * resets the arena and the two gathering stacks, then runs a TdwsJSONParser over one root value,
 * with ch holding one character of lookahead. Arrays and objects gather children on the document's
 * shared stacks and copy them into the arena when they close. In lazy mode, container elements of
 * arrays are only checked and kept as text, to be parsed later by ParseLazy. TdwsJSONWriter emits
 * JSON through a state stack that enforces name and value order, sharing AppendQuoted with
 * AppendJSON.
 */
#include "json/dwsJSON.h"

#include <xxhash.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "infra/FileHandle.h"
#include "infra/FileUtil.h"
#include "json/CharsetUtil.h"
#include "json/JsonTextScan.h"

namespace {

using json_scan::FindQuoteOrBackslash;
using json_scan::IsNumberChar;

// Enter fails once nesting passes this, which bounds the recursion through ParseValue, ParseArray
// and ParseObject.
constexpr int kMaxDepth = 1000;
// Read gives bytes as 0..255, so this sentinel never equals a real character.
constexpr int kEof = -1;

// Indexed by the kind number; JSONValueTypeName maps anything outside 0..6 to the first entry.
const char* const kTypeNames[] = {"Undefined", "Null", "Object", "Array", "String", "Number", "Boolean"};

// Decodes one UTF-8 sequence at p; invalid bytes give U+FFFD and advance one.
std::uint32_t DecodeUtf8(const char*& p, const char* end) {
  std::uint32_t cp;
  if (NextUtf8(p, end, cp)) return cp;
  ++p;
  return 0xFFFD;
}

// Counts UTF-8 code points by counting bytes that are not continuation bytes (10xxxxxx); e.g.
// "aé", bytes 61 C3 A9, gives 2.
std::size_t CountChars(const char* b, const char* e) {
  std::size_t n = 0;
  for (; b < e; ++b)
    if ((static_cast<unsigned char>(*b) & 0xC0) != 0x80) ++n;
  return n;
}

// Space and codes 9..13 (tab, LF, VT, FF, CR); kEof is not blank, so skipping always stops at the
// end.
inline bool IsBlank(int c) { return c == ' ' || (c >= 9 && c <= 13); }

inline int HexValue(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void AppendHex4(std::string& out, std::uint32_t v) {
  static const char kHex[] = "0123456789ABCDEF";
  out += "\\u";
  out.push_back(kHex[(v >> 12) & 15]);
  out.push_back(kHex[(v >> 8) & 15]);
  out.push_back(kHex[(v >> 4) & 15]);
  out.push_back(kHex[v & 15]);
}

}  // namespace

// ---------------------------------------------------------------- parser

class TdwsJSONParser {
 public:
  // The parser reads the text the document points at when it is built; error offsets and FRootEnd
  // are counted from FStart.
  TdwsJSONParser(TdwsJSONDocument& doc, TdwsJSONDuplicatesOptions dup, bool lazy)
      : FDoc(doc),
        FStart(doc.FTextData),
        P(doc.FTextData),
        FEnd(doc.FTextData + doc.FTextSize),
        FDup(dup),
        // Lazy values are parsed again later with keep-last duplicates.
        FLazy(lazy && dup == jdoOverwrite) {}

  // Checks the first value of the text as a parse at that depth would,
  // building nothing; gives the offset just past it.
  std::size_t CheckRoot(int depth) {
    // FLazy is switched off because ParseLazy would set FCheckOnly back to false on leaving an
    // element, building values in the middle of a check.
    FCheckOnly = true;
    FLazy = false;
    // The count starts at the caller's depth, so the limit includes the nesting above this text;
    // from 999, one container level is allowed and a second fails.
    FDepth = depth;
    TdwsJSONValue v;
    if (!ParseValue(v)) Fail("No JSON value");
    return static_cast<std::size_t>(FValueEnd - FStart);
  }

  // Reads only the first value; anything after it stays unread, and FRootEnd lets TrailingStart
  // look at it. It is false for text with no value at all, such as blanks or comments only.
  bool ParseRoot(TdwsJSONValue& root) {
    const bool found = ParseValue(root);
    FDoc.FRootEnd = found ? static_cast<std::size_t>(FValueEnd - FStart) : 0;
    return found;
  }

 private:
  // Bytes come back as 0..255, so non-ASCII bytes never compare equal to kEof.
  int Read() { return P < FEnd ? static_cast<unsigned char>(*P++) : kEof; }

  void SkipBlanks() {
    while (IsBlank(ch)) ch = Read();
  }

  // ch is the '/' just read.
  void SkipComment() {
    // "//" runs to the first CR or LF, which is consumed; an unclosed block comment runs to the
    // end, so the caller's next Read gives kEof.
    int c = Read();
    if (c == '/') {
      do c = Read();
      while (c != kEof && c != '\n' && c != '\r');
    } else if (c == '*') {
      c = Read();
      for (;;) {
        if (c == kEof) return;
        if (c == '*') {
          c = Read();
          if (c == '/') return;
          continue;
        }
        c = Read();
      }
    }
  }

  // Reads the next significant character, skipping blanks and comments.
  void ReadSignificant() {
    ch = Read();
    for (;;) {
      SkipBlanks();
      if (ch != '/') return;
      SkipComment();
      ch = Read();
    }
  }

  // Before a closing bracket: comments, then blanks.
  void SkipTrailingComments() {
    while (ch == '/') {
      SkipComment();
      ch = Read();
      SkipBlanks();
    }
  }

  // Error text for ch: "0" at the end, the decimal code for controls, the character itself below
  // 128, otherwise U+XXXX decoded from the byte just read; e.g. bytes C3 A9 give "U+00E9".
  std::string RenderCh() const {
    if (ch == kEof) return "0";
    if (ch < 32) return std::to_string(ch);
    if (ch < 128) return std::string(1, static_cast<char>(ch));
    const char* q = P - 1;
    const std::uint32_t cp = DecodeUtf8(q, FEnd);
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", cp);
    return buf;
  }

  // The offset is just past the last character read; EdwsJSONParseError turns it into line and
  // column.
  [[noreturn]] void Fail(const std::string& message) {
    throw EdwsJSONParseError(std::string_view(FStart, FEnd - FStart), static_cast<std::size_t>(P - FStart), message);
  }

  [[noreturn]] void FailCh(const char* before, const char* after = "") {
    Fail(std::string(before) + "\"" + RenderCh() + "\"" + after);
  }

  // P is just after the opening quote; leaves P after the closing quote.
  std::string_view ParseStringBody() {
    // A string without backslashes is returned as a view of the text itself, with no copy.
    const char* s = P;
    const char* q = FindQuoteOrBackslash(s, FEnd);
    if (q >= FEnd) {
      P = FEnd;
      ch = kEof;
      Fail("Unterminated UnicodeString");
    }
    if (*q == '"') {
      P = q + 1;
      return {s, static_cast<std::size_t>(q - s)};
    }
    // The scratch buffer is shared by all strings of the document, so a decoded string is copied
    // into the arena before the next one overwrites it.
    std::string& buf = FDoc.FScratch;
    buf.assign(s, q);
    P = q;
    for (;;) {
      const char* r = FindQuoteOrBackslash(P, FEnd);
      buf.append(P, r);
      P = r;
      if (P >= FEnd) {
        ch = kEof;
        Fail("Unterminated UnicodeString");
      }
      // The run ends at a quote, which closes the string, or at a backslash, leaving P on the
      // escape letter.
      if (*P++ == '"') break;
      ch = Read();
      switch (ch) {
        // Besides the standard escapes, an escaped apostrophe is accepted.
        case '"':
        case '\'':
        case '/':
        case '\\':
          buf.push_back(static_cast<char>(ch));
          break;
        case 'b':
          buf.push_back('\b');
          break;
        case 'f':
          buf.push_back('\f');
          break;
        case 'n':
          buf.push_back('\n');
          break;
        case 'r':
          buf.push_back('\r');
          break;
        case 't':
          buf.push_back('\t');
          break;
        case 'u': {
          std::uint32_t cu = ReadHex4();
          if (cu >= 0xD800 && cu <= 0xDBFF) {
            std::uint32_t low = 0;
            if (PeekLowSurrogate(low)) {
              // Skips the six characters of the low escape that PeekLowSurrogate checked without
              // consuming them.
              P += 6;
              cu = 0x10000 + ((cu - 0xD800) << 10) + (low - 0xDC00);
            } else {
              cu = 0xFFFD;
            }
          } else if (cu >= 0xDC00 && cu <= 0xDFFF) {
            cu = 0xFFFD;
          }
          AppendUtf8(buf, cu);
          break;
        }
        case kEof:
          Fail("Unterminated UnicodeString");
        default:
          FailCh("Invalid character ", " after escape");
      }
    }
    // In a check nothing is kept, so the decoded text is not copied.
    if (FCheckOnly) return {};
    char* mem = static_cast<char*>(FDoc.FArena.Alloc(buf.size() ? buf.size() : 1));
    std::memcpy(mem, buf.data(), buf.size());
    return {mem, buf.size()};
  }

  // Reads four characters through ch so that an error shows the bad one; e.g. "00e9" gives 0xE9.
  std::uint32_t ReadHex4() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      ch = Read();
      if (ch == kEof) Fail("Unterminated UnicodeString");
      const int h = HexValue(ch);
      if (h < 0) FailCh("Invalid unicode hex character ");
      v = (v << 4) | static_cast<std::uint32_t>(h);
    }
    return v;
  }

  // Looks ahead without moving P or ch, so a following escape that is not a low surrogate is
  // decoded on its own.
  bool PeekLowSurrogate(std::uint32_t& low) const {
    if (FEnd - P < 6 || P[0] != '\\' || P[1] != 'u') return false;
    std::uint32_t v = 0;
    for (int i = 2; i < 6; ++i) {
      const int h = HexValue(static_cast<unsigned char>(P[i]));
      if (h < 0) return false;
      v = (v << 4) | static_cast<std::uint32_t>(h);
    }
    if (v < 0xDC00 || v > 0xDFFF) return false;
    low = v;
    return true;
  }

  // Literals are checked character by character; "tru" at the end of the text fails because kEof
  // never equals 'e'.
  void ExpectRest(const char* rest) {
    for (; *rest; ++rest) {
      ch = Read();
      if (ch != *rest) Fail("Invalid immediate value");
    }
  }

  // On return ch holds the character after the value. Elements are the
  // values of arrays.
  bool ParseValue(TdwsJSONValue& out, bool element = false) {
    ReadSignificant();
    switch (ch) {
      case '"': {
        const std::string_view s = ParseStringBody();
        out = TdwsJSONValue::MakeText(jvtString, s);
        FValueEnd = P;
        ch = Read();
        return true;
      }
      // Number text is kept as written and not converted; its end is wherever IsNumberChar stops.
      case '-':
      case '0':
      case '1':
      case '2':
      case '3':
      case '4':
      case '5':
      case '6':
      case '7':
      case '8':
      case '9': {
        const char* s = P - 1;
        while (P < FEnd && IsNumberChar(*P)) ++P;
        out = TdwsJSONValue::MakeText(jvtNumber, {s, static_cast<std::size_t>(P - s)});
        ch = Read();
        FValueEnd = P;
        return true;
      }
      // A bare word starting with I, N or O becomes string text running to the next ',' or '}' or
      // the end; e.g. in {"a":Nope} the value is the string Nope. A lowercase n goes to the null
      // case.
      case 'I':
      case 'N':
      case 'O': {
        const char* s = P - 1;
        while (P < FEnd && *P != ',' && *P != '}') ++P;
        out = TdwsJSONValue::MakeText(jvtString, {s, static_cast<std::size_t>(P - s)});
        ch = Read();
        FValueEnd = P;
        return true;
      }
      case 't':
        ExpectRest("rue");
        out = TdwsJSONValue::MakeBoolean(true);
        break;
      case 'f':
        ExpectRest("alse");
        out = TdwsJSONValue::MakeBoolean(false);
        break;
      case 'n':
        ExpectRest("ull");
        out = TdwsJSONValue::MakeNull();
        break;
      case '[':
      case '{': {
        const TdwsJSONValueType kind = ch == '[' ? jvtArray : jvtObject;
        if (element && FLazy)
          ParseLazy(out, kind);
        else
          ParseContainer(out, kind);
        break;
      }
      // No value here; returning false ends an array on [] and also accepts a trailing comma as in
      // [1,], and gives an empty root for blank text.
      case ']':
      case '}':
      case kEof:
        return false;
      default:
        FailCh("Invalid value start character ");
    }
    // For literals and containers P is just past their last character here, before the lookahead
    // is read.
    FValueEnd = P;
    ch = Read();
    return true;
  }

  // Checks the element exactly as a parse would, building nothing, and
  // keeps its text.
  void ParseLazy(TdwsJSONValue& out, TdwsJSONValueType kind) {
    // The opening bracket was already read, so the element's text starts at P - 1.
    const char* start = P - 1;
    FLazy = false;
    FCheckOnly = true;
    // The full check raises the same errors, at the same places, as a full parse of the element
    // would.
    ParseContainer(out, kind);
    FCheckOnly = false;
    const std::size_t size = static_cast<std::size_t>(P - start);
    // A value's length is a 32-bit count, so longer text cannot be kept as lazy.
    if (size <= UINT32_MAX) {
      out = TdwsJSONValue::MakeLazy(kind, {start, size});
    } else {
      // Too long to keep as text: parse it again into the tree.
      P = start + 1;
      ParseContainer(out, kind);
    }
    // Restores lazy mode for the following elements; this method is only reached while it is on.
    FLazy = true;
  }

  void ParseContainer(TdwsJSONValue& out, TdwsJSONValueType kind) {
    if (kind == jvtArray)
      ParseArray(out);
    else
      ParseObject(out);
  }

  void Enter() {
    if (++FDepth > kMaxDepth) Fail("Nesting too deep");
  }

  // Elements go on the shared value stack above mark; a nested array pushes above them and pops
  // back to its own mark on closing, so the parent's elements stay contiguous.
  void ParseArray(TdwsJSONValue& out) {
    Enter();
    auto& stack = FDoc.FValueStack;
    const std::size_t mark = stack.size();
    for (;;) {
      TdwsJSONValue v;
      if (!ParseValue(v, true)) break;
      if (!FCheckOnly) stack.push_back(v);
      SkipBlanks();
      if (ch != ',') break;
    }
    SkipTrailingComments();
    if (ch != ']') FailCh("Invalid array termination character ");
    const std::size_t n = stack.size() - mark;
    void* mem = nullptr;
    if (n && FDepth == 1 && mark == 0) {
      // The root array keeps its elements where they were gathered: the
      // stack is not used again until the next parse.
      mem = stack.data();
    } else if (n) {
      // Nested arrays move their elements into the arena and shrink the stack back to mark for the
      // enclosing container.
      mem = FDoc.FArena.Alloc(n * sizeof(TdwsJSONValue));
      std::memcpy(mem, stack.data() + mark, n * sizeof(TdwsJSONValue));
      stack.resize(mark);
    }
    out = TdwsJSONValue::MakeContainer(jvtArray, mem, static_cast<std::uint32_t>(n));
    --FDepth;
  }

  // Pairs gather on the shared pair stack above mark, the same way arrays use the value stack.
  void ParseObject(TdwsJSONValue& out) {
    Enter();
    auto& stack = FDoc.FPairStack;
    const std::size_t mark = stack.size();
    std::size_t read = 0;
    for (;;) {
      ReadSignificant();
      if (ch != '"') {
        // An empty object ends here; after a comma a name is required, so {"a":1,} fails.
        if (read == 0) break;
        FailCh("Invalid object pair name start character ");
      }
      const std::string_view name = ParseStringBody();
      // ParseStringBody leaves ch stale, so the character after the closing quote is read here.
      ch = Read();
      SkipBlanks();
      if (ch != ':') FailCh("Invalid object pair name separator character ");
      TdwsJSONPair pair;
      // E.g. {"a":} fails here, since ParseValue finds '}' and reports no value.
      if (!ParseValue(pair.Value)) Fail("Missing element value");
      ++read;
      if (!FCheckOnly) {
        // Names point into the text or the arena, so they live as long as the document's text and
        // tree.
        if (name.size() < TdwsJSONPair::kLongName) {
          pair.NameData = name.data();
          pair.Value.FNameLength = static_cast<std::uint16_t>(name.size());
        } else {
          // Long names are stored as a four-byte length followed by the bytes, with NameData at
          // the bytes and kLongName as the length marker.
          char* mem = static_cast<char*>(FDoc.FArena.Alloc(name.size() + 4));
          const std::uint32_t length = static_cast<std::uint32_t>(name.size());
          std::memcpy(mem, &length, 4);
          std::memcpy(mem + 4, name.data(), name.size());
          pair.NameData = mem + 4;
          pair.Value.FNameLength = TdwsJSONPair::kLongName;
        }
        stack.push_back(pair);
      }
      SkipBlanks();
      if (ch != ',') break;
    }
    SkipTrailingComments();
    if (ch != '}') FailCh("Invalid object termination character ");
    std::size_t n = stack.size() - mark;
    // Only jdoOverwrite drops repeated names; any other option keeps every pair in text order.
    if (FDup == jdoOverwrite && n > 1) n = RemoveDuplicates(stack.data() + mark, n);
    void* mem = nullptr;
    if (n) {
      mem = FDoc.FArena.Alloc(n * sizeof(TdwsJSONPair));
      std::memcpy(mem, stack.data() + mark, n * sizeof(TdwsJSONPair));
    }
    stack.resize(mark);
    out = TdwsJSONValue::MakeContainer(jvtObject, mem, static_cast<std::uint32_t>(n));
    --FDepth;
  }

  static bool SameName(const TdwsJSONPair& a, const TdwsJSONPair& b) { return a.Name() == b.Name(); }

  // Names that differ in length, first or middle character cannot repeat;
  // most records pass this and skip the pairwise comparison.
  static bool SurelyDistinct(const TdwsJSONPair* pairs, std::size_t n) {
    // A 256-bit set keyed on length, first and middle byte; e.g. "id" gives (2*67 + 105*7 + 100) &
    // 255 = 969 & 255 = 201, bit 9 of word 3. Empty or long names, or any repeated key, fall back
    // to exact comparison.
    std::uint64_t seen[4] = {0, 0, 0, 0};
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint32_t size = pairs[i].Value.FNameLength;
      if (size == 0 || size == TdwsJSONPair::kLongName) return false;
      const char* name = pairs[i].NameData;
      const std::uint32_t key =
          (size * 67u + static_cast<unsigned char>(name[0]) * 7u + static_cast<unsigned char>(name[size >> 1])) & 255u;
      std::uint64_t& word = seen[key >> 6];
      const std::uint64_t bit = std::uint64_t(1) << (key & 63);
      if (word & bit) return false;
      word |= bit;
    }
    return true;
  }

  // Keeps the last occurrence of each name, survivors in their order.
  std::size_t RemoveDuplicates(TdwsJSONPair* pairs, std::size_t n) {
    // Up to 32 pairs: the quick filter, then pairwise comparison; more pairs use a hash table.
    if (n <= 32 && SurelyDistinct(pairs, n)) return n;
    std::vector<char>& dead = FDead;
    dead.assign(n, 0);
    bool any = false;
    if (n <= 32) {
      // Going backward, each living pair marks earlier ones with its name dead, so the last
      // survives: a, b, a keeps b, a.
      for (std::size_t i = n; i-- > 1;) {
        if (dead[i]) continue;
        for (std::size_t j = 0; j < i; ++j)
          if (!dead[j] && SameName(pairs[j], pairs[i])) {
            dead[j] = 1;
            any = true;
          }
      }
    } else {
      // A power of two at least twice n and at least 64, so the mask works and the table is at
      // most half full; n = 40 gives 128.
      std::size_t cap = 64;
      while (cap < n * 2) cap <<= 1;
      std::vector<std::int32_t>& table = FTable;
      table.assign(cap, -1);
      // Inserted from the back, so the first entry stored for a name is its last occurrence and
      // earlier ones are marked dead.
      for (std::size_t i = n; i-- > 0;) {
        std::size_t slot = TdwsJSONValue::NameHash(pairs[i].Name()) & (cap - 1);
        for (;;) {
          const std::int32_t t = table[slot];
          if (t < 0) {
            table[slot] = static_cast<std::int32_t>(i);
            break;
          }
          if (SameName(pairs[t], pairs[i])) {
            dead[i] = 1;
            any = true;
            break;
          }
          // Linear probing, wrapping through the mask.
          slot = (slot + 1) & (cap - 1);
        }
      }
    }
    if (!any) return n;
    // Compacts in place, keeping the survivors in their order.
    std::size_t w = 0;
    for (std::size_t i = 0; i < n; ++i)
      if (!dead[i]) pairs[w++] = pairs[i];
    return w;
  }

  TdwsJSONDocument& FDoc;
  const char* FStart;
  // Always one past the character held in ch.
  const char* P;
  const char* FEnd;
  const char* FValueEnd = nullptr;
  TdwsJSONDuplicatesOptions FDup;
  bool FLazy;
  // Inside a lazy element: nothing is kept, so nothing is built.
  bool FCheckOnly = false;
  // One character of lookahead: most steps begin with it holding the next character to examine.
  int ch = kEof;
  int FDepth = 0;
  // Reused across objects within one parse to avoid allocating per object.
  std::vector<char> FDead;
  std::vector<std::int32_t> FTable;
};

// ---------------------------------------------------------------- values

const char* JSONValueTypeName(int kind) { return kind >= 0 && kind <= 6 ? kTypeNames[kind] : "Undefined"; }

// Keeps only a pointer and a 32-bit length; the bytes stay in the document's text or arena, which
// must outlive the value.
TdwsJSONValue TdwsJSONValue::MakeText(TdwsJSONValueType kind, std::string_view text) {
  TdwsJSONValue v;
  v.FKind = kind;
  v.FData = text.data();
  v.FCount = static_cast<std::uint32_t>(text.size());
  return v;
}

TdwsJSONValue TdwsJSONValue::MakeBoolean(bool value) {
  TdwsJSONValue v;
  v.FKind = jvtBoolean;
  v.FBool = value;
  return v;
}

TdwsJSONValue TdwsJSONValue::MakeNull() {
  TdwsJSONValue v;
  v.FKind = jvtNull;
  return v;
}

TdwsJSONValue TdwsJSONValue::MakeContainer(TdwsJSONValueType kind, const void* items, std::uint32_t count) {
  TdwsJSONValue v;
  v.FKind = kind;
  v.FData = items;
  v.FCount = count;
  return v;
}

// Differs from MakeContainer in setting FBool, with FData pointing at the element's text instead
// of its children.
TdwsJSONValue TdwsJSONValue::MakeLazy(TdwsJSONValueType kind, std::string_view text) {
  TdwsJSONValue v;
  v.FKind = kind;
  v.FBool = true;
  v.FData = text.data();
  v.FCount = static_cast<std::uint32_t>(text.size());
  return v;
}

// XXH32 with seed 0; RemoveDuplicates uses it to place names in its table.
std::uint32_t TdwsJSONValue::NameHash(std::string_view name) { return XXH32(name.data(), name.size(), 0); }

// For objects the index is a position among pairs and gives the pair's value.
const TdwsJSONValue* TdwsJSONValue::ElementAt(int index) const {
  if (index < 0 || static_cast<std::uint32_t>(index) >= Count()) return nullptr;
  if (FKind == jvtObject) return &Pairs()[index].Value;
  if (FKind == jvtArray) return &Elements()[index];
  return nullptr;
}

// An array's names are its indices as decimal text.
std::string TdwsJSONValue::NameAt(int index) const {
  if (index < 0 || static_cast<std::uint32_t>(index) >= Count()) return {};
  if (FKind == jvtObject) return std::string(Pairs()[index].Name());
  if (FKind == jvtArray) return std::to_string(index);
  return {};
}

std::string_view TdwsJSONValue::NameViewAt(int index) const {
  if (FKind != jvtObject || index < 0 || static_cast<std::uint32_t>(index) >= Count()) return {};
  return Pairs()[index].Name();
}

// Lengths are compared before bytes, which is as quick as a hash compare.
const TdwsJSONValue* TdwsJSONValue::ItemByHash(std::uint32_t, std::string_view name) const {
  // The hash argument is ignored; the first pair with an equal name wins, and after jdoOverwrite
  // names are unique anyway.
  if (FKind == jvtObject) {
    const TdwsJSONPair* p = Pairs();
    for (std::uint32_t i = 0; i < Count(); ++i)
      if (p[i].Name() == name) return &p[i].Value;
    return nullptr;
  }
  if (FKind == jvtArray) {
    // The name read as an integer; unreadable text selects nothing.
    if (name.empty() || name.size() > 19) return nullptr;
    std::int64_t idx = 0;
    for (char c : name) {
      if (c < '0' || c > '9') return nullptr;
      idx = idx * 10 + (c - '0');
    }
    return idx < Count() ? &Elements()[idx] : nullptr;
  }
  return nullptr;
}

const TdwsJSONValue* TdwsJSONValue::ItemByName(std::string_view name) const { return ItemByHash(0, name); }

// Finds the child by address and shifts the later items down; nothing happens when it is not
// found, and the arena memory is not freed.
void TdwsJSONValue::RemoveChild(const TdwsJSONValue* child) {
  if (FKind == jvtObject) {
    auto* p = const_cast<TdwsJSONPair*>(Pairs());
    for (std::uint32_t i = 0; i < Count(); ++i)
      if (&p[i].Value == child) {
        std::memmove(p + i, p + i + 1, (FCount - i - 1) * sizeof(TdwsJSONPair));
        --FCount;
        return;
      }
  } else if (FKind == jvtArray) {
    auto* e = const_cast<TdwsJSONValue*>(Elements());
    for (std::uint32_t i = 0; i < Count(); ++i)
      if (&e[i] == child) {
        std::memmove(e + i, e + i + 1, (FCount - i - 1) * sizeof(TdwsJSONValue));
        --FCount;
        return;
      }
  } else {
    throw EdwsJSONException("RemoveChild on an immediate value");
  }
}

namespace {
// A lazy value's tree, parsed for writing it out.
struct TLazyTree {
  // The temporary document owns the tree, so Root is valid only while this object lives;
  // AppendJSON and WriteJSON use it within one expression.
  TdwsJSONDocument Doc;
  const TdwsJSONValue* Root;
  explicit TLazyTree(const TdwsJSONValue* lazy) : Root(Doc.ParseLazy(lazy)) {}
};
}  // namespace

// Writes compact JSON with no blanks; a lazy value is parsed into a temporary tree on each call.
void TdwsJSONValue::AppendJSON(std::string& out) const {
  if (IsLazy()) {
    TLazyTree(this).Root->AppendJSON(out);
    return;
  }
  switch (FKind) {
    case jvtObject: {
      out.push_back('{');
      const TdwsJSONPair* p = Pairs();
      for (std::uint32_t i = 0; i < FCount; ++i) {
        if (i) out.push_back(',');
        TdwsJSONWriter::AppendQuoted(out, p[i].Name());
        out.push_back(':');
        p[i].Value.AppendJSON(out);
      }
      out.push_back('}');
      break;
    }
    case jvtArray: {
      out.push_back('[');
      const TdwsJSONValue* e = Elements();
      for (std::uint32_t i = 0; i < FCount; ++i) {
        if (i) out.push_back(',');
        e[i].AppendJSON(out);
      }
      out.push_back(']');
      break;
    }
    case jvtString:
      TdwsJSONWriter::AppendQuoted(out, Text());
      break;
    case jvtNumber:
      out.append(Text());
      break;
    case jvtBoolean:
      out += FBool ? "true" : "false";
      break;
    default:
      out += "null";
      break;
  }
}

std::string TdwsJSONValue::ToString() const {
  std::string s;
  AppendJSON(s);
  return s;
}

void TdwsJSONValue::WriteJSON(TdwsJSONWriter& writer) const {
  if (IsLazy()) {
    TLazyTree(this).Root->WriteJSON(writer);
    return;
  }
  switch (FKind) {
    case jvtObject:
      writer.BeginObject();
      for (std::uint32_t i = 0; i < FCount; ++i) {
        writer.WriteName(Pairs()[i].Name());
        Pairs()[i].Value.WriteJSON(writer);
      }
      writer.EndObject();
      break;
    case jvtArray:
      writer.BeginArray();
      for (std::uint32_t i = 0; i < FCount; ++i) Elements()[i].WriteJSON(writer);
      writer.EndArray();
      break;
    case jvtString:
      writer.WriteString(Text());
      break;
    case jvtNumber:
      writer.WriteNumberText(Text());
      break;
    case jvtBoolean:
      writer.WriteBoolean(FBool);
      break;
    default:
      writer.WriteNull();
      break;
  }
}

const TdwsJSONValue* JSONGetItem(const TdwsJSONValue* value, std::string_view name) {
  return value ? value->ItemByName(name) : nullptr;
}

const TdwsJSONValue* JSONGetElement(const TdwsJSONValue* value, int index) {
  return value ? value->ElementAt(index) : nullptr;
}

std::string JSONGetName(const TdwsJSONValue* value, int index) { return value ? value->NameAt(index) : std::string(); }

std::string JSONToString(const TdwsJSONValue* value) { return value ? value->ToString() : std::string(); }

// A null pointer also gives "undefined"; containers have no immediate text and raise.
std::string_view ImmediateText(const TdwsJSONValue* value) {
  if (!value) return "undefined";
  switch (value->Kind()) {
    case jvtUndefined:
      return "undefined";
    case jvtNull:
      return "null";
    case jvtString:
    case jvtNumber:
      return value->Text();
    case jvtBoolean:
      return value->BoolValue() ? "true" : "false";
    default:
      throw EdwsJSONException("Not a value");
  }
}

// ---------------------------------------------------------------- arena

void* TJsonArena::Alloc(std::size_t size) {
  // Sizes are rounded up to 8 so every allocation stays 8-aligned; e.g. 13 takes 16.
  size = (size + 7) & ~std::size_t(7);
  if (static_cast<std::size_t>(FEnd - FCur) >= size) {
    void* r = FCur;
    FCur += size;
    return r;
  }
  return AllocSlow(size);
}

// Block sizes run 64K, 128K, 256K, 512K, then 1 MiB four times, reaching 4032K; the next 1 MiB
// passes 4 MiB, and 8 MiB blocks follow. The rest of the previous block is left unused.
void* TJsonArena::AllocSlow(std::size_t size) {
  // Small blocks first; once the tree is large, 8 MiB blocks with huge pages.
  std::size_t blockSize = FBlocks.empty() ? 64 * 1024 : std::min<std::size_t>(FBlocks.back().Size() * 2, 1u << 20);
  if (FReserved >= (4u << 20)) blockSize = 8u << 20;
  // A request bigger than the planned block gets a block of its own size.
  if (blockSize < size) blockSize = size;
  FBlocks.emplace_back(blockSize);
  FReserved += blockSize;
  FCur = FBlocks.back().Data() + size;
  FEnd = FBlocks.back().Data() + blockSize;
  return FBlocks.back().Data();
}

// Keeps only the largest block for the next parse; every pointer into the old tree becomes
// invalid.
void TJsonArena::Reset() {
  if (FBlocks.empty()) return;
  if (FBlocks.size() == 1) {
    FCur = FBlocks.front().Data();
    return;
  }
  std::size_t best = 0;
  for (std::size_t i = 1; i < FBlocks.size(); ++i)
    if (FBlocks[i].Size() > FBlocks[best].Size()) best = i;
  TBigBlock keep = std::move(FBlocks[best]);
  FBlocks.clear();
  FBlocks.push_back(std::move(keep));
  FReserved = FBlocks.back().Size();
  FCur = FBlocks.back().Data();
  FEnd = FCur + FReserved;
}

// ---------------------------------------------------------------- document

TdwsJSONDocument::TdwsJSONDocument() = default;
TdwsJSONDocument::~TdwsJSONDocument() = default;

void TdwsJSONDocument::Clear() {
  FHasRoot = false;
  FRoot = TdwsJSONValue();
  FRootEnd = 0;
  FArena.Reset();
  FValueStack.clear();
  FPairStack.clear();
}

// Resetting first keeps two parses from mixing; on any exception the partial tree is cleared
// before rethrowing, so Root never shows it.
bool TdwsJSONDocument::DoParse(TdwsJSONDuplicatesOptions duplicates, bool lazy) {
  FHasRoot = false;
  FRoot = TdwsJSONValue();
  FArena.Reset();
  FValueStack.clear();
  FPairStack.clear();
  try {
    TdwsJSONParser parser(*this, duplicates, lazy);
    TdwsJSONValue root;
    FHasRoot = parser.ParseRoot(root);
    FRoot = root;
  } catch (...) {
    Clear();
    throw;
  }
  return FHasRoot;
}

// The text is copied: big text into a block reused when large enough, small text into the string.
bool TdwsJSONDocument::Parse(std::string_view text, TdwsJSONDuplicatesOptions duplicates) {
  if (text.size() >= TBigBlock::kMapThreshold) {
    if (FTextBlock.Size() < text.size()) FTextBlock.Allocate(text.size());
    std::memcpy(FTextBlock.Data(), text.data(), text.size());
    FTextData = FTextBlock.Data();
  } else {
    FText.assign(text.data(), text.size());
    FTextData = FText.data();
  }
  FTextSize = text.size();
  return DoParse(duplicates, FLazyElements);
}

// Points this document at text owned by another, which must outlive this tree; null and non-lazy
// values come back unchanged, and nothing is made lazy here.
const TdwsJSONValue* TdwsJSONDocument::ParseLazy(const TdwsJSONValue* value, TdwsJSONDuplicatesOptions duplicates) {
  if (!value || !value->IsLazy()) return value;
  const std::string_view text = value->LazyText();
  FTextData = text.data();
  FTextSize = text.size();
  DoParse(duplicates, false);
  return Root();
}

// Takes the string and drops the big block, so the text lives in one place only.
bool TdwsJSONDocument::ParseOwned(std::string&& text, TdwsJSONDuplicatesOptions duplicates) {
  FText = std::move(text);
  FTextBlock.Release();
  FTextData = FText.data();
  FTextSize = FText.size();
  return DoParse(duplicates, FLazyElements);
}

// Stops on a short read; FTextSize is the count actually read, which may be less than the file
// size.
void TdwsJSONDocument::LoadBytes(const std::string& fileName, const TWorkControl* work) {
  TFileHandle file(fileName);
  const std::size_t size = static_cast<std::size_t>(file.Size());
  FText.clear();
  FTextBlock.Allocate(size);
  // In slices, so that a big document reports and can be cancelled.
  constexpr std::size_t kSlice = 8u << 20;
  std::size_t got = 0;
  while (got < size) {
    const std::size_t want = std::min(kSlice, size - got);
    const std::size_t n = file.Read(FTextBlock.Data() + got, want);
    got += n;
    if (work) work->Step(static_cast<std::int64_t>(got), static_cast<std::int64_t>(size));
    if (n < want) break;
  }
  FTextData = FTextBlock.Data();
  FTextSize = got;
}

// Skips leading bytes, such as a byte-order mark, clamped to the text's size.
bool TdwsJSONDocument::ParseLoaded(std::size_t skip, TdwsJSONDuplicatesOptions duplicates) {
  if (skip > FTextSize) skip = FTextSize;
  FTextData += skip;
  FTextSize -= skip;
  return DoParse(duplicates, FLazyElements);
}

// Builds no tree and returns the offset past the first value; Clear on both paths drops the
// borrowed text pointer.
std::size_t TdwsJSONDocument::CheckValue(std::string_view text, int depth) {
  Clear();
  FTextData = text.data();
  FTextSize = text.size();
  try {
    TdwsJSONParser parser(*this, jdoOverwrite, false);
    const std::size_t end = parser.CheckRoot(depth);
    Clear();
    return end;
  } catch (...) {
    Clear();
    throw;
  }
}

// The text is not copied and must outlive the document's tree.
bool TdwsJSONDocument::ParseBorrowed(std::string_view text, TdwsJSONDuplicatesOptions duplicates) {
  FText.clear();
  FTextData = text.data();
  FTextSize = text.size();
  return DoParse(duplicates, FLazyElements);
}

// Starts at the root's end, or at 0 when there is no root.
std::size_t TdwsJSONDocument::TrailingStart() const { return SkipBlanksAndComments(Text(), FHasRoot ? FRootEnd : 0); }

// E.g. "  // x\n{" from 0 skips two blanks, the comment up to the LF, then the LF, returning 7.
std::size_t SkipBlanksAndComments(std::string_view text, std::size_t from) {
  std::size_t i = from;
  const std::size_t n = text.size();
  while (i < n) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (IsBlank(c)) {
      ++i;
    } else if (c == 0xEF && text.compare(i, 3, "\xEF\xBB\xBF") == 0) {
      i += 3;  // a byte-order mark between documents joined into one file
    } else if (c == '/' && i + 1 < n && text[i + 1] == '/') {
      while (i < n && text[i] != '\n' && text[i] != '\r') ++i;
    } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
      const std::size_t close = text.find("*/", i + 2);
      if (close == std::string_view::npos) return i;  // an unclosed comment is text
      i = close + 2;
    } else {
      break;
    }
  }
  return i;
}

EdwsJSONParseError::EdwsJSONParseError(std::string_view text, std::size_t offset, const std::string& reason)
    : EdwsJSONParseError(Locate(text, offset), reason) {}

EdwsJSONParseError::EdwsJSONParseError(TPlace place, const std::string& reason)
    : EdwsJSONException(reason + ", at " + place.Text),
      Offset(place.Offset),
      Line(place.Line),
      Column(place.Column),
      Reason(reason) {}

EdwsJSONParseError::TPlace EdwsJSONParseError::Locate(std::string_view text, std::size_t offset) {
  TPlace place{offset, 0, 0, {}};
  if (offset > text.size()) offset = text.size();
  const char* start = text.data();
  const char* stop = start + offset;
  std::size_t lines = 0;
  const char* lineStart = start;
  for (const char* q = start; q < stop; ++q) {
    q = static_cast<const char*>(std::memchr(q, '\n', stop - q));
    if (!q) break;
    ++lines;
    lineStart = q + 1;
  }
  place.Line = lines + 1;
  place.Column = CountChars(lineStart, stop);
  char pos[96];
  if (lines == 0)
    std::snprintf(pos, sizeof pos, "line 1, col %zu", place.Column);
  else
    std::snprintf(pos, sizeof pos, "line %zu, col %zu (offset %zu)", place.Line, place.Column, CountChars(start, stop));
  place.Text = pos;
  return place;
}

std::string TextPosition(std::string_view text, std::size_t offset) {
  if (offset > text.size()) offset = text.size();
  std::size_t line = 1, lineStart = 0;
  for (std::size_t i = 0; i < offset; ++i)
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  return "line " + std::to_string(line) + ", column " +
         std::to_string(CountChars(text.data() + lineStart, text.data() + offset) + 1);
}

// Counts line feeds only within the root's text, stopping at limit; a one-line document gives 0.
std::uint32_t TdwsJSONDocument::LineCount(std::uint32_t limit) const {
  if (!FHasRoot) return 0;
  std::uint32_t n = 0;
  const char* p = FTextData;
  const char* end = FTextData + FRootEnd;
  while (n < limit && (p = static_cast<const char*>(std::memchr(p, '\n', end - p))) != nullptr) {
    ++n;
    ++p;
  }
  return n;
}

// Null when the text holds no value; bad JSON raises.
TdwsJSONDocumentPtr ParseString(std::string_view text, TdwsJSONDuplicatesOptions duplicates) {
  auto doc = std::make_unique<TdwsJSONDocument>();
  if (!doc->Parse(text, duplicates)) return nullptr;
  return doc;
}

TdwsJSONDocumentPtr ParseStringOwned(std::string&& text, TdwsJSONDuplicatesOptions duplicates) {
  auto doc = std::make_unique<TdwsJSONDocument>();
  if (!doc->ParseOwned(std::move(text), duplicates)) return nullptr;
  return doc;
}

// Null when the file does not exist; UTF-8 text is parsed in place past the skipped bytes, other
// encodings are decoded into an owned string first.
TdwsJSONDocumentPtr ParseFile(const std::string& fileName, bool lazyElements, const TWorkControl* work) {
  if (!FileExists(fileName)) return nullptr;
  auto doc = std::make_unique<TdwsJSONDocument>();
  doc->SetLazyElements(lazyElements);
  doc->LoadBytes(fileName, work);
  const std::string_view bytes = doc->Text();
  std::size_t skip = 0;
  bool found;
  if (DocumentIsUtf8(bytes, skip)) {
    found = doc->ParseLoaded(skip);  // in place, the usual case
  } else {
    std::string text = DecodeDocumentText(bytes);
    found = doc->ParseOwned(std::move(text));
  }
  return found ? std::move(doc) : nullptr;
}

// ---------------------------------------------------------------- writer

void TdwsJSONWriter::AppendQuoted(std::string& out, std::string_view text) {
  out.push_back('"');
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    const char* run = p;
    while (p < end) {
      const unsigned char c = static_cast<unsigned char>(*p);
      if (c < 32 || c >= 128 || c == '"' || c == '/' || c == '\\') break;
      ++p;
    }
    out.append(run, p);
    if (p >= end) break;
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c < 128) {
      ++p;
      switch (c) {
        case '\b':
          out += "\\b";
          break;
        case '\t':
          out += "\\t";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\f':
          out += "\\f";
          break;
        case '\r':
          out += "\\r";
          break;
        case '"':
          out += "\\\"";
          break;
        case '/':
          out += "\\/";
          break;
        case '\\':
          out += "\\\\";
          break;
        default:
          AppendHex4(out, c);
          break;
      }
      continue;
    }
    const char* start = p;
    const std::uint32_t cp = DecodeUtf8(p, end);
    if (cp <= 255 && !(cp == 0xFFFD)) {
      out.append(start, p);
    } else if (cp >= 0x10000) {
      const std::uint32_t v = cp - 0x10000;
      AppendHex4(out, 0xD800 + (v >> 10));
      AppendHex4(out, 0xDC00 + (v & 0x3FF));
    } else {
      AppendHex4(out, cp);
    }
  }
  out.push_back('"');
}

// Inside an object a value needs a name first; in an array every value after the first is preceded
// by a comma.
void TdwsJSONWriter::BeforeValue() {
  if (FState == wsObject || FState == wsObjectMore) throw EdwsJSONWriterError("Name expected");
  if (FState == wsArrayValue) FOut.push_back(',');
}

// Moves the enclosing state on: after a pair's value more pairs need commas, after the first array
// value so do further values, and a top-level value ends the output.
void TdwsJSONWriter::AfterValue() {
  if (FState == wsObjectValue)
    FState = wsObjectMore;
  else if (FState == wsArray)
    FState = wsArrayValue;
  else if (FState == wsNone)
    FState = wsDone;
}

void TdwsJSONWriter::BeginObject() {
  BeforeValue();
  FStack.push_back(FState);
  FState = wsObject;
  FOut.push_back('{');
}

// A name written without a value fails; restoring the saved state and calling AfterValue makes the
// closed object count as one value of its parent.
void TdwsJSONWriter::EndObject() {
  if (FState == wsObjectValue) throw EdwsJSONWriterError("Value expected");
  FOut.push_back('}');
  FState = FStack.empty() ? wsNone : FStack.back();
  if (!FStack.empty()) FStack.pop_back();
  AfterValue();
}

void TdwsJSONWriter::BeginArray() {
  BeforeValue();
  FStack.push_back(FState);
  FState = wsArray;
  FOut.push_back('[');
}

void TdwsJSONWriter::EndArray() {
  FOut.push_back(']');
  FState = FStack.empty() ? wsNone : FStack.back();
  if (!FStack.empty()) FStack.pop_back();
  AfterValue();
}

// Only valid in an object; pairs after the first get a leading comma.
void TdwsJSONWriter::WriteName(std::string_view name) {
  if (FState != wsObject && FState != wsObjectMore) throw EdwsJSONWriterError("Value expected");
  if (FState == wsObjectMore) FOut.push_back(',');
  AppendQuoted(FOut, name);
  FOut.push_back(':');
  FState = wsObjectValue;
}

void TdwsJSONWriter::WriteString(std::string_view text) {
  BeforeValue();
  AppendQuoted(FOut, text);
  AfterValue();
}

void TdwsJSONWriter::WriteNumberText(std::string_view text) {
  BeforeValue();
  FOut.append(text);
  AfterValue();
}

void TdwsJSONWriter::WriteBoolean(bool value) {
  BeforeValue();
  FOut += value ? "true" : "false";
  AfterValue();
}

void TdwsJSONWriter::WriteNull() {
  BeforeValue();
  FOut += "null";
  AfterValue();
}
