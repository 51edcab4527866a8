#include <gtest/gtest.h>

#include <string>

#include "json/dwsJSON.h"

namespace {

// Lazy documents keep array elements as text; they must read and fail
// exactly as whole trees do.
TdwsJSONDocumentPtr Parse(const std::string& text, bool lazy) {
  auto doc = std::make_unique<TdwsJSONDocument>();
  doc->SetLazyElements(lazy);
  // doc is a named local inside a conditional expression, so it is not moved implicitly; std::move
  // lets the unique_ptr leave, and null is returned when Parse reports no value without throwing.
  return doc->Parse(text) ? std::move(doc) : nullptr;
}

// Gives "<nothing>" when no document results, so a missing root is told apart from any written
// text.
std::string Reparse(const std::string& text, bool lazy = false) {
  auto doc = Parse(text, lazy);
  return doc ? doc->Root()->ToString() : std::string("<nothing>");
}

// Returns the message of the parse error thrown, or "<no error>" when the text parses or yields no
// root; a null document is not an error here.
std::string ErrorOf(const std::string& text, bool lazy = false) {
  try {
    Parse(text, lazy);
  } catch (const EdwsJSONParseError& e) {
    return e.what();
  }
  return "<no error>";
}

struct TRoundTrip {
  const char* Input;
  const char* Output;
};

TEST(JsonParser, AcceptsLenientTextAndWritesCompactJson) {
  const TRoundTrip cases[] = {
      {R"({"a":1,"a":2})", R"({"a":2})"},
      {R"({"a":1,"b":2,"a":3})", R"({"b":2,"a":3})"},
      {"[1,2,]", "[1,2]"},
      {"[]", "[]"},
      {"{}", "{}"},
      {R"({"n": 1.50})", R"({"n":1.50})"},
      {"[01, 1e5, -, 1+-e.]", "[01,1e5,-,1+-e.]"},
      {R"x({"id": ObjectId("5a1"), "x": NaN})x", R"x({"id":"ObjectId(\"5a1\")","x":"NaN"})x"},
      {R"({"s":"\u00e9\u4e2d/"})", "{\"s\":\"\xC3\xA9\\u4E2D\\/\"}"},
      {R"({"a":1} trailing garbage)", R"({"a":1})"},
      {"{\"a\":1 // note\r}", R"({"a":1})"},
      {"{\"a\":1 // note\n}", R"({"a":1})"},
      {"[1 /* a * b */ ]", "[1]"},
      {"/* lead */ [true,false,null]", "[true,false,null]"},
      {"{ // c\n \"k\" : \"v\" }", R"({"k":"v"})"},
      {R"(["\"\\\/\b\f\n\r\t\u0001'"])", R"(["\"\\\/\b\f\n\r\t\u0001'"])"},
      {R"(["\'"])", R"(["'"])"},
      {R"(["\ud83d\ude00"])", R"(["\uD83D\uDE00"])"},
      {R"(["\ud83d x"])", R"(["\uFFFD x"])"},
      {R"(["\udc00"])", R"(["\uFFFD"])"},
      {"[\"tab\there\"]", R"(["tab\there"])"},
      {"[\"\xC3\xBF\xC4\x80\"]", "[\"\xC3\xBF\\u0100\"]"},
      {"{\"Name\":1,\"name\":2}", R"({"Name":1,"name":2})"},
      {R"({"abc":1,"axc":2,"abc":3,"ab":4})", R"({"axc":2,"abc":3,"ab":4})"},
      {R"(["0123456789abcdef\"ghijklmnopq\\r","abcdefgh","abcdefghi\n"])",
       R"(["0123456789abcdef\"ghijklmnopq\\r","abcdefgh","abcdefghi\n"])"},
      {R"([{"a":1,"a":[{"b":"\u0041"},[2,]]}, [ /* c */ {"x":{}} ], 3])", R"([{"a":[{"b":"A"},[2]]},[{"x":{}}],3])"},
      {R"({"d":[{"k":"v"},{"k":{"n":[1]}}],"e":{"f":[[1],[]]}})",
       R"({"d":[{"k":"v"},{"k":{"n":[1]}}],"e":{"f":[[1],[]]}})"},
  };
  // Each case runs in whole-tree mode first, then lazy, and the failure message names the mode.
  for (bool lazy : {false, true})
    for (const auto& c : cases) EXPECT_EQ(Reparse(c.Input, lazy), c.Output) << c.Input << (lazy ? " (lazy)" : "");
}

// Empty text, blanks, a lone closing bracket or only a comment give no root at all rather than an
// error.
TEST(JsonParser, NothingForEmptyOrClosingText) {
  for (const char* text : {"", "   \r\n\t ", "]", "}", "// only a comment"})
    EXPECT_EQ(ParseString(text), nullptr) << text;
}

struct TError {
  const char* Input;
  const char* Message;
};

TEST(JsonParser, ErrorsCarryMessageAndPosition) {
  const TError cases[] = {
      {R"({"a":1,})", R"(Invalid object pair name start character "}", at line 1, col 8)"},
      {R"({"a":tru})", "Invalid immediate value, at line 1, col 9"},
      {"[1,,2]", R"(Invalid value start character ",", at line 1, col 4)"},
      {"[1 x]", R"(Invalid array termination character "x", at line 1, col 4)"},
      {R"({"a" 1})", R"(Invalid object pair name separator character "1", at line 1, col 6)"},
      {R"({"a":})", "Missing element value, at line 1, col 6"},
      {R"({"a":1 /*c*/ ,"b":2})", R"(Invalid object termination character ",", at line 1, col 14)"},
      {R"(["\x"])", R"(Invalid character "x" after escape, at line 1, col 4)"},
      {R"(["\u12G4"])", R"(Invalid unicode hex character "G", at line 1, col 7)"},
      {R"(["abc)", "Unterminated UnicodeString, at line 1, col 5"},
      {R"(["abcdefghijklmnopqrstuvw)", "Unterminated UnicodeString, at line 1, col 25"},
      {"{\n\"a\":1,\n}", R"(Invalid object pair name start character "}", at line 3, col 1 (offset 10))"},
      {"[\n  @]", R"(Invalid value start character "@", at line 2, col 3 (offset 5))"},
      {"[\x01]", R"(Invalid value start character "1", at line 1, col 2)"},
      {"[\xE2\x82\xAC]", R"(Invalid value start character "U+20AC", at line 1, col 2)"},
      {"[1", R"(Invalid array termination character "0", at line 1, col 2)"},
      {"[NaN]", R"(Invalid array termination character "0", at line 1, col 5)"},
      {"[1 /* open", R"(Invalid array termination character "0", at line 1, col 10)"},
      {"[{\"a\":1},\n{\"a\":[1,,]}]", R"(Invalid value start character ",", at line 2, col 9 (offset 19))"},
      {R"({"d":[{"s":"\q"}]})", R"(Invalid character "q" after escape, at line 1, col 14)"},
      {R"([[1,2)", R"(Invalid array termination character "0", at line 1, col 5)"},
  };
  // Lazy mode must give the same message and position, even for an error inside an element kept as
  // text, such as the "\q" escape at column 14.
  for (bool lazy : {false, true})
    for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.Input, lazy), c.Message) << c.Input << (lazy ? " (lazy)" : "");
}

// A lazy element already knows its kind but has no members until parsed. ParseLazy builds it in
// the given document, collapsing its duplicate "a" to 2, and hands back a value that is not lazy
// unchanged.
TEST(JsonParser, LazyElementsAreTextUntilParsed) {
  auto doc = Parse(R"({"n":1,"list":[ {"a":1, "a":2}, 7, [true] ],"o":{"x":"y"}})", true);
  const TdwsJSONValue* list = doc->Root()->ItemByName("list");
  ASSERT_EQ(list->ElementCount(), 3);
  const TdwsJSONValue* first = list->ElementAt(0);
  EXPECT_TRUE(first->IsLazy());
  EXPECT_EQ(first->Kind(), jvtObject);
  EXPECT_EQ(first->ElementCount(), 0);
  EXPECT_EQ(first->ItemByName("a"), nullptr);
  EXPECT_EQ(first->LazyText(), R"({"a":1, "a":2})");
  // Only array elements that are objects or arrays stay as text: the number 7 and the object
  // member "o" are built at once.
  EXPECT_FALSE(list->ElementAt(1)->IsLazy());
  EXPECT_TRUE(list->ElementAt(2)->IsLazy());
  EXPECT_FALSE(doc->Root()->ItemByName("o")->IsLazy());

  TdwsJSONDocument tree;
  const TdwsJSONValue* parsed = tree.ParseLazy(first);
  ASSERT_EQ(parsed->ElementCount(), 1);
  EXPECT_EQ(ImmediateText(parsed->ItemByName("a")), "2");
  EXPECT_EQ(tree.ParseLazy(list->ElementAt(2))->ToString(), "[true]");
  EXPECT_EQ(tree.ParseLazy(list), list);
}

TEST(JsonParser, LazyRecordsCostLittleBeyondTheirText) {
  std::string text = "[";
  for (int i = 0; i < 20000; ++i) {
    if (i) text += ",\n";
    text += R"({"id":)";
    text += std::to_string(i);
    text += R"(,"name":"n\"q","tags":[1,2],"o":{"p":null}})";
  }
  text += "]";
  auto lazy = Parse(text, true);
  auto whole = Parse(text, false);
  ASSERT_EQ(lazy->Root()->ElementCount(), 20000);
  // The text, a 16-byte node per record (in a doubling buffer) and one
  // record's scratch; the whole tree needs well over 100 bytes a record.
  EXPECT_LT(lazy->MemoryUsed(), text.size() + 20000 * 32 + (256u << 10));
  // The whole tree is expected to cost over 100 bytes per record beyond the text, far more than
  // the lazy bound above.
  EXPECT_GT(whole->MemoryUsed(), text.size() + 20000 * 100);
  // Despite the different storage, both modes must write the same text.
  EXPECT_EQ(lazy->Root()->ToString(), whole->Root()->ToString());
}

// 100000 open brackets must raise an error containing "Nesting too deep", while 500 levels still
// parse, so the limit lies between the two.
TEST(JsonParser, DeepNestingIsRefusedNotCrashing) {
  const std::string deep(100000, '[');
  EXPECT_NE(ErrorOf(deep).find("Nesting too deep"), std::string::npos);
  std::string ok = std::string(500, '[') + std::string(500, ']');
  EXPECT_NE(ParseString(ok), nullptr);
}

// Counts the line feeds from the root's start to its end: those after the closing bracket don't
// count, one inside a string does, so "[\n1,\n2\n]" gives 3.
TEST(JsonParser, LineCountCountsLineFeedsOfTheRoot) {
  EXPECT_EQ(ParseString("[1,\n2]")->LineCount(), 1u);
  EXPECT_EQ(ParseString("[1,2]\n\n")->LineCount(), 0u);
  EXPECT_EQ(ParseString("[\n1,\n2\n]")->LineCount(), 3u);
  EXPECT_EQ(ParseString("{\"s\":\"a\nb\"}")->LineCount(), 1u);
}

// Arrays answer NameAt with the index as text and ItemByName with an index string; names match
// case-sensitively. A missing element or name is null, and JSONGetItem and JSONToString accept
// null. ImmediateText gives "undefined" for null but throws for an array.
TEST(JsonParser, ModelAccess) {
  auto doc = ParseString(R"({"a":[10,"x",true,null,{"b":2}],"c":"d"})");
  const TdwsJSONValue* root = doc->Root();
  EXPECT_EQ(root->Kind(), jvtObject);
  EXPECT_EQ(root->ElementCount(), 2);
  EXPECT_EQ(root->NameAt(1), "c");
  const TdwsJSONValue* a = root->ItemByName("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Kind(), jvtArray);
  EXPECT_EQ(a->NameAt(2), "2");
  EXPECT_EQ(ImmediateText(a->ElementAt(0)), "10");
  EXPECT_EQ(ImmediateText(a->ElementAt(1)), "x");
  EXPECT_EQ(ImmediateText(a->ElementAt(2)), "true");
  EXPECT_EQ(ImmediateText(a->ElementAt(3)), "null");
  EXPECT_EQ(ImmediateText(nullptr), "undefined");
  EXPECT_EQ(ImmediateText(a->ItemByName("1")), "x");
  EXPECT_EQ(a->ItemByName("x"), nullptr);
  EXPECT_EQ(a->ElementAt(9), nullptr);
  EXPECT_EQ(root->ItemByName("C"), nullptr);
  EXPECT_THROW(ImmediateText(a), EdwsJSONException);
  EXPECT_EQ(JSONGetItem(JSONGetItem(nullptr, "a"), "b"), nullptr);
  EXPECT_EQ(JSONToString(nullptr), "");
  EXPECT_STREQ(JSONValueTypeName(a->Kind()), "Array");
}

// k0 to k49 each appear four times with values 0 to 199. The last k0 is 150, and every last
// occurrence precedes "end", so 50 names plus "end" give 51 members with k0 first.
TEST(JsonParser, ManyDuplicateMembersKeepTheLastOfEach) {
  std::string text = "{";
  for (int i = 0; i < 200; ++i) text += "\"k" + std::to_string(i % 50) + "\":" + std::to_string(i) + ",";
  text += "\"end\":0}";
  auto doc = ParseString(text);
  ASSERT_EQ(doc->Root()->ElementCount(), 51);
  EXPECT_EQ(doc->Root()->NameAt(0), "k0");
  EXPECT_EQ(ImmediateText(doc->Root()->ItemByName("k0")), "150");
  EXPECT_EQ(ImmediateText(doc->Root()->ItemByName("k49")), "199");
}

// Duplicates with a 70000-character name still collapse: the pair takes the second occurrence's
// place after "b", with value 3.
TEST(JsonParser, VeryLongMemberNamesSurvive) {
  const std::string name(70000, 'n');
  auto doc = ParseString("{\"" + name + "\":1,\"b\":2,\"" + name + "\":3}");
  ASSERT_EQ(doc->Root()->ElementCount(), 2);
  EXPECT_EQ(doc->Root()->NameAt(1), name);
  EXPECT_EQ(ImmediateText(doc->Root()->ItemByName(name)), "3");
}

// With jdoAccept both pairs are kept and written in order.
TEST(JsonParser, KeepAllLeavesDuplicates) {
  auto doc = ParseString(R"({"a":1,"a":2})", jdoAccept);
  EXPECT_EQ(doc->Root()->ToString(), R"({"a":1,"a":2})");
}

// Inside an object a value needs a name before it and a name needs a value before the next name;
// both misuses throw EdwsJSONWriterError and leave the writer usable, as the final text shows.
TEST(JsonParser, WriterRefusesMisplacedNamesAndValues) {
  TdwsJSONWriter w;
  w.BeginObject();
  EXPECT_THROW(w.WriteString("x"), EdwsJSONWriterError);
  w.WriteName("a");
  EXPECT_THROW(w.WriteName("b"), EdwsJSONWriterError);
  w.WriteNumberText("1");
  w.WriteName("b");
  w.BeginArray();
  w.WriteBoolean(true);
  w.WriteNull();
  w.EndArray();
  w.EndObject();
  EXPECT_EQ(w.Text(), R"({"a":1,"b":[true,null]})");
}

// A failed Parse throws and clears Root, and the same document then parses new text.
TEST(JsonParser, DocumentIsReusable) {
  TdwsJSONDocument doc;
  EXPECT_TRUE(doc.Parse(R"({"a":"\u0041"})"));
  EXPECT_EQ(doc.Root()->ToString(), R"({"a":"A"})");
  EXPECT_THROW(doc.Parse("{"), EdwsJSONParseError);
  EXPECT_EQ(doc.Root(), nullptr);
  EXPECT_TRUE(doc.Parse("[1]"));
  EXPECT_EQ(doc.Root()->ToString(), "[1]");
}

}  // namespace
