// UTF-8 validation and the decoding of whole documents.
#include <gtest/gtest.h>

#include <string>

#include "infra/CodePage.h"
#include "json/CharsetUtil.h"

namespace {

// The rule of NextUtf8, one sequence after another.
bool ReferenceValid(std::string_view s) {
  const char* p = s.data();
  const char* end = p + s.size();
  std::uint32_t cp;
  while (p < end)
    if (!NextUtf8(p, end, cp)) return false;
  return true;
}

}  // namespace

TEST(CharsetUtil, IsValidUtf8AgreesWithTheSequenceRule) {
  // Every lead byte with every second byte and telling third and fourth
  // bytes, at the start and behind an ASCII run (the word-wise path).
  const unsigned char tails[] = {0x41, 0x80, 0xBF, 0xC0};
  for (unsigned lead = 0x80; lead <= 0xFF; ++lead)
    for (unsigned c1 = 0; c1 <= 0xFF; ++c1)
      for (unsigned char c2 : tails)
        for (unsigned char c3 : tails) {
          const std::string seq = {static_cast<char>(lead), static_cast<char>(c1), static_cast<char>(c2),
                                   static_cast<char>(c3)};
          for (const std::string& s : {seq, "abcdefghij" + seq, seq.substr(0, 2), "abcdefgh" + seq.substr(0, 3)})
            ASSERT_EQ(IsValidUtf8(s), ReferenceValid(s)) << std::hex << lead << " " << c1 << " " << +c2 << " " << +c3;
        }
  EXPECT_TRUE(IsValidUtf8("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 plain ascii text"));
  EXPECT_FALSE(IsValidUtf8("plain ascii then caf\xE9"));
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));      // a surrogate
  EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));  // beyond U+10FFFF
  EXPECT_FALSE(IsValidUtf8("\xE0\x9F\xBF"));      // overlong
}

TEST(CharsetUtil, WholeDocumentsDecodeUtf8FirstThenTheCodePage) {
  ResetSystemCodePage();
  struct Case {
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {
      {"[\"caf\xC3\xA9\"]", "[\"caf\xC3\xA9\"]"},
      {"\xEF\xBB\xBF[1]", "[1]"},
      {std::string("\xFF\xFE[\0\xE9\0]\0", 8), "[\xC3\xA9]"},
      {std::string("\xFE\xFF\0[\0\xE9\0]", 8), "[\xC3\xA9]"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeDocumentText(c.bytes), c.text);
  std::size_t skip = 9;
  EXPECT_TRUE(DocumentIsUtf8("\xEF\xBB\xBF[1]", skip));
  EXPECT_EQ(skip, 3u);
  EXPECT_FALSE(DocumentIsUtf8("[\"caf\xE9\"]", skip));
  if (SystemCodePageIsUtf8()) {
    // Bytes that are not UTF-8 under a UTF-8 code page: each becomes U+FFFD.
    EXPECT_EQ(DecodeDocumentText("[\"caf\xE9\"]"), "[\"caf\xEF\xBF\xBD\"]");
    EXPECT_EQ(DecodeDocumentText("\xEF\xBB\xBF\xE9\xC3\xA9"), "\xEF\xBF\xBD\xC3\xA9");
  }
}
