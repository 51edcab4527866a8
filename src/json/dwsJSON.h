#pragma once
// JSON value tree and its lenient parser. A parse produces a document that
// owns the text and an arena; every value is a 16-byte node inside that
// arena, strings and numbers are views into the text (escaped strings are
// unescaped into the arena), so a tree costs no allocation per value.
// A document parsed with lazy elements keeps each object or array inside a
// top-level array as its checked text only (IsLazy); ParseLazy gives its
// tree on demand, so a big array of records costs little beyond its text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "infra/Exception.h"
#include "infra/WorkControl.h"
#include "json/BigBlock.h"

class EdwsJSONException : public EError {
 public:
  using EError::EError;
};
class EdwsJSONParseError : public EdwsJSONException {
 public:
  using EdwsJSONException::EdwsJSONException;
  // The message is reason + ", at " + the place (line, column, offset).
  EdwsJSONParseError(std::string_view text, std::size_t offset, const std::string& reason);
  // Where in the text the parse stopped, in bytes (SIZE_MAX when not known).
  std::size_t Offset = SIZE_MAX;
  // Line (from 1) and column (characters before it on its line) of that
  // place; 0 when not known.
  std::size_t Line = 0;
  std::size_t Column = 0;
  // The message without the place.
  std::string Reason;
  // The file the text came from, when known.
  std::string FileName;

 private:
  struct TPlace {
    std::size_t Offset, Line, Column;
    std::string Text;
  };
  static TPlace Locate(std::string_view text, std::size_t offset);
  EdwsJSONParseError(TPlace place, const std::string& reason);
};
class EdwsJSONWriterError : public EdwsJSONException {
 public:
  using EdwsJSONException::EdwsJSONException;
};

enum TdwsJSONValueType : std::uint8_t {
  jvtUndefined = 0,
  jvtNull = 1,
  jvtObject = 2,
  jvtArray = 3,
  jvtString = 4,
  jvtNumber = 5,
  jvtBoolean = 6
};

enum TdwsJSONDuplicatesOptions { jdoAccept, jdoOverwrite };

// "Undefined", "Null", "Object", ...
const char* JSONValueTypeName(int kind);

struct TdwsJSONPair;
class TdwsJSONWriter;

class TdwsJSONValue {
 public:
  TdwsJSONValue() = default;

  TdwsJSONValueType Kind() const { return FKind; }
  bool IsImmediate() const { return FKind != jvtObject && FKind != jvtArray; }
  // An object or array kept as text: it shows no elements until parsed
  // with TdwsJSONDocument::ParseLazy.
  bool IsLazy() const { return !IsImmediate() && FBool; }
  std::string_view LazyText() const {
    return IsLazy() ? std::string_view(static_cast<const char*>(FData), FCount) : std::string_view();
  }
  int ElementCount() const { return static_cast<int>(Count()); }

  // Objects: member value; arrays: element; else nullptr.
  const TdwsJSONValue* ElementAt(int index) const;
  // Objects: member name; arrays: the index as text; else empty.
  std::string NameAt(int index) const;
  // Member name without a copy (objects only, empty otherwise).
  std::string_view NameViewAt(int index) const;
  const TdwsJSONValue* ItemByName(std::string_view name) const;
  const TdwsJSONValue* ItemByHash(std::uint32_t hash, std::string_view name) const;

  // String and Number payload (the literal text of a number).
  std::string_view Text() const { return {static_cast<const char*>(FData), FCount}; }
  bool BoolValue() const { return FBool; }

  // Objects and arrays drop the child (its arena memory stays until the
  // document goes).
  void RemoveChild(const TdwsJSONValue* child);

  std::string ToString() const;
  void WriteJSON(TdwsJSONWriter& writer) const;
  // Appends the compact text of this value to out.
  void AppendJSON(std::string& out) const;

  const TdwsJSONPair* Pairs() const { return static_cast<const TdwsJSONPair*>(FData); }
  const TdwsJSONValue* Elements() const { return static_cast<const TdwsJSONValue*>(FData); }

  static std::uint32_t NameHash(std::string_view name);

  // Node construction, for the parser and for callers that build trees.
  static TdwsJSONValue MakeText(TdwsJSONValueType kind, std::string_view text);
  static TdwsJSONValue MakeBoolean(bool value);
  static TdwsJSONValue MakeNull();
  static TdwsJSONValue MakeContainer(TdwsJSONValueType kind, const void* items, std::uint32_t count);
  static TdwsJSONValue MakeLazy(TdwsJSONValueType kind, std::string_view text);

 private:
  friend struct TdwsJSONPair;
  friend class TdwsJSONParser;
  std::uint32_t Count() const { return IsImmediate() || FBool ? 0 : FCount; }
  TdwsJSONValueType FKind = jvtUndefined;
  // Booleans: the value; objects and arrays: kept as text (FData, FCount).
  bool FBool = false;
  // Length of the member name when this value sits in a pair.
  std::uint16_t FNameLength = 0;
  std::uint32_t FCount = 0;
  const void* FData = nullptr;
};

// Subclass names kept for callers; the node layout is shared.
class TdwsJSONObject : public TdwsJSONValue {};
class TdwsJSONArray : public TdwsJSONValue {};
class TdwsJSONImmediate : public TdwsJSONValue {};

// 24 bytes: the name's length rides in the value's spare bytes; names of
// 65535 bytes or more carry a 32-bit length just before their text.
struct TdwsJSONPair {
  static constexpr std::uint16_t kLongName = 0xFFFF;
  const char* NameData;
  TdwsJSONValue Value;
  std::string_view Name() const {
    if (Value.FNameLength != kLongName) return {NameData, Value.FNameLength};
    std::uint32_t length;
    std::memcpy(&length, NameData - 4, 4);
    return {NameData, length};
  }
};

static_assert(sizeof(TdwsJSONValue) == 16);
static_assert(sizeof(TdwsJSONPair) == 24);

// Nil-safe accessors: nothing in, nothing out.
const TdwsJSONValue* JSONGetItem(const TdwsJSONValue* value, std::string_view name);
const TdwsJSONValue* JSONGetElement(const TdwsJSONValue* value, int index);
std::string JSONGetName(const TdwsJSONValue* value, int index);
std::string JSONToString(const TdwsJSONValue* value);
// "undefined", "null", the text, "true"/"false"; "Not a value" for containers.
std::string_view ImmediateText(const TdwsJSONValue* value);

// Bump allocator: memory goes back all at once.
class TJsonArena {
 public:
  TJsonArena() = default;
  TJsonArena(const TJsonArena&) = delete;
  TJsonArena& operator=(const TJsonArena&) = delete;
  void* Alloc(std::size_t size);
  // Keeps the largest block for the next use.
  void Reset();
  std::size_t BytesReserved() const { return FReserved; }

 private:
  void* AllocSlow(std::size_t size);
  std::vector<TBigBlock> FBlocks;
  char* FCur = nullptr;
  char* FEnd = nullptr;
  std::size_t FReserved = 0;
};

// A parsed text: owns the bytes, the nodes and the root.
class TdwsJSONDocument {
 public:
  TdwsJSONDocument();
  ~TdwsJSONDocument();
  TdwsJSONDocument(const TdwsJSONDocument&) = delete;
  TdwsJSONDocument& operator=(const TdwsJSONDocument&) = delete;

  // Parse again, reusing the buffers. Returns whether a value was found.
  // On EdwsJSONParseError the document is left empty.
  bool Parse(std::string_view text, TdwsJSONDuplicatesOptions duplicates = jdoOverwrite);
  bool ParseOwned(std::string&& text, TdwsJSONDuplicatesOptions duplicates = jdoOverwrite);
  // Checks the first value of text exactly as a parse would, as if it stood
  // depth containers deep, and builds nothing; returns the offset just past
  // it. Raises EdwsJSONParseError (its Offset is text.size() when the text
  // ended too early).
  std::size_t CheckValue(std::string_view text, int depth = 0);
  // Parses without copying: the caller keeps text alive while the tree is used.
  bool ParseBorrowed(std::string_view text, TdwsJSONDuplicatesOptions duplicates = jdoOverwrite);
  // The tree of a lazy value, which is checked text, so this cannot fail.
  // The text is not copied: the lazy value's document must outlive this
  // one's use of the result. Anything else is returned as it is.
  const TdwsJSONValue* ParseLazy(const TdwsJSONValue* value, TdwsJSONDuplicatesOptions duplicates = jdoOverwrite);
  void Clear();
  // Objects and arrays inside top-level arrays are kept lazy by the
  // keep-last (jdoOverwrite) parses that follow.
  void SetLazyElements(bool lazy) { FLazyElements = lazy; }

  const TdwsJSONValue* Root() const { return FHasRoot ? &FRoot : nullptr; }
  // Line feeds consumed while reading the root; counting stops at limit.
  std::uint32_t LineCount(std::uint32_t limit = UINT32_MAX) const;
  std::string_view Text() const { return {FTextData, FTextSize}; }
  // Offset in Text() just past the root value (0 without one).
  std::size_t RootEnd() const { return FRootEnd; }
  // Offset of the first character after the root that is neither a blank
  // nor part of a comment; Text().size() when the root ends the text.
  std::size_t TrailingStart() const;
  std::size_t MemoryUsed() const {
    return FArena.BytesReserved() + FTextBlock.Size() + FText.capacity() +
           FValueStack.capacity() * sizeof(TdwsJSONValue) + FPairStack.capacity() * sizeof(TdwsJSONPair);
  }
  // Reads a file's bytes into this document's own buffer (for ParseFile),
  // reporting the bytes read to work and stopping when it is cancelled.
  void LoadBytes(const std::string& fileName, const TWorkControl* work = nullptr);
  bool ParseLoaded(std::size_t skip, TdwsJSONDuplicatesOptions duplicates = jdoOverwrite);

 private:
  bool DoParse(TdwsJSONDuplicatesOptions duplicates, bool lazy);
  friend class TdwsJSONParser;
  // The text lives in FText or, when large, in FTextBlock.
  std::string FText;
  TBigBlock FTextBlock;
  const char* FTextData = nullptr;
  std::size_t FTextSize = 0;
  TJsonArena FArena;
  bool FLazyElements = false;
  TdwsJSONValue FRoot;
  bool FHasRoot = false;
  std::size_t FRootEnd = 0;
  // Scratch shared by every parse of this document.
  std::vector<TdwsJSONValue> FValueStack;
  std::vector<TdwsJSONPair> FPairStack;
  std::string FScratch;
};

using TdwsJSONDocumentPtr = std::unique_ptr<TdwsJSONDocument>;

// Nothing (nullptr) for empty or blank text, or text starting with ] or }.
TdwsJSONDocumentPtr ParseString(std::string_view text, TdwsJSONDuplicatesOptions duplicates = jdoOverwrite);
TdwsJSONDocumentPtr ParseStringOwned(std::string&& text, TdwsJSONDuplicatesOptions duplicates = jdoOverwrite);
// The parser reads the first value and leaves what follows to its caller;
// these tell whether anything follows and where.
std::size_t SkipBlanksAndComments(std::string_view text, std::size_t from);
// "line L, column C" of a byte offset (both 1-based, columns in characters).
std::string TextPosition(std::string_view text, std::size_t offset);

// Decodes a byte-order mark (UTF-8, UTF-16 LE/BE); text that is not valid
// UTF-8 is read in the system code page. A missing file gives nothing.
TdwsJSONDocumentPtr ParseFile(const std::string& fileName, bool lazyElements = false,
                              const TWorkControl* work = nullptr);

// Compact writer with the state checks "Value expected" / "Name expected".
class TdwsJSONWriter {
 public:
  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  void WriteName(std::string_view name);
  void WriteString(std::string_view text);
  void WriteNumberText(std::string_view text);
  void WriteBoolean(bool value);
  void WriteNull();
  const std::string& Text() const { return FOut; }
  std::string& Output() { return FOut; }

  // Appends text as a quoted JSON string with this writer's escapes.
  static void AppendQuoted(std::string& out, std::string_view text);

 private:
  enum TState : std::uint8_t { wsNone, wsObject, wsObjectMore, wsObjectValue, wsArray, wsArrayValue, wsDone };
  void BeforeValue();
  void AfterValue();
  std::string FOut;
  std::vector<TState> FStack;
  TState FState = wsNone;
};
