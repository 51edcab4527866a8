/*
 * Tests TNumberFormatParser. Classify sorts a text value into a TNumberFormat, and its result
 * depends on the parser's decimal separator. Convert turns a value of a given format into "DB" or
 * "SQL" text, and a value that is not hex makes it throw. One case pins the separator taken from
 * the locale.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "infra/Exception.h"
#include "valueparse/NumberFormatParser.h"

namespace {

struct TClassifyCase {
  const char* Value;
  // Expected class from a parser whose separator is '.'.
  TNumberFormat Point;  // with a decimal point
  // Expected class from a parser whose separator is ','.
  TNumberFormat Comma;  // with a decimal comma
};

TEST(NumberFormatParser, Classify) {
  // "1,234" is ambiguous: with a point separator the comma groups thousands, but with a comma
  // separator it is the decimal mark. "1,23€" counts characters, so only two follow the comma.
  // "1E5" and "12E03" stay decimal, while "1E" has no exponent digits and is hex. The NumberLong
  // prefix must match in case.
  const TClassifyCase cases[] = {
      {"12.50", nfNormal, nfNormal},
      {"3,5", nfNethedland, nfNethedland},
      {"0,125", nfNethedland, nfNethedland},
      {"1,234", nfNormal, nfNethedland},
      {"1,23€", nfNormal, nfNethedland},  // three characters, five bytes
      {"1,234.50", nfNethedland, nfNethedland},
      {"1,234,567", nfNormal, nfNormal},
      {"1.234,5-", nfNethedland, nfNethedland},
      {"yes", nfBoolean, nfBoolean},
      {" TRUE ", nfBoolean, nfBoolean},
      {"否", nfBoolean, nfBoolean},
      {"maybe", nfNormal, nfNormal},
      {"BEEF", nfHex, nfHex},
      {"1E5", nfNormal, nfNormal},  // a decimal number keeps its value
      {"12E03", nfNormal, nfNormal},
      {"1E", nfHex, nfHex},
      {"1e5", nfNormal, nfNormal},
      {"123", nfNormal, nfNormal},
      {"-1.5E+10", nfNormal, nfNormal},
      {"", nfNormal, nfNormal},
      {"$19.99", nfDollar, nfDollar},
      {" US$19.99", nfDollar, nfDollar},
      {"NumberInt(5)", nfNumberInt, nfNumberInt},
      {"NumberLong(42)", nfNumberLong, nfNumberLong},
      {"numberlong(42)", nfNormal, nfNormal},
  };
  // Each value is classified once by each separator.
  TNumberFormatParser point('.'), comma(',');
  for (const auto& c : cases) {
    EXPECT_EQ(point.Classify(c.Value), c.Point) << c.Value;
    EXPECT_EQ(comma.Classify(c.Value), c.Comma) << c.Value;
  }
}

struct TConvertCase {
  const char* Value;
  TNumberFormat Format;
  char Separator;
  // Expected "DB" output; in these cases it always uses a decimal point.
  const char* Db;
  // Expected "SQL" output, which uses the parser's own separator, so "12.50" becomes "12,50" with
  // ','.
  const char* Sql;
};

TEST(NumberFormatParser, Convert) {
  // Hex converts as a signed 64-bit value: sixteen F's give -1. 38D7EA4C67FFF prints plainly as
  // 999999999999999, and one more prints as 1E15. Quotes and surrounding spaces are removed before
  // conversion.
  const TConvertCase cases[] = {
      {"12.50", nfNormal, '.', "12.50", "12.50"},
      {"12.50", nfNormal, ',', "12.50", "12,50"},
      {"1,234", nfNormal, '.', "1234", "1234"},
      {"1,234", nfNethedland, ',', "1.234", "1,234"},
      {"1,234.50", nfNethedland, '.', "1.23450", "1.23450"},
      {"1,234,567", nfNormal, '.', "1234567", "1234567"},
      {"1.234,5-", nfNethedland, '.', "-1234.5", "-1234.5"},
      {"3,5", nfNethedland, ',', "3.5", "3,5"},
      {"NumberLong(42)", nfNumberLong, '.', "42", "42"},
      {"NumberInt(7)", nfNumberInt, '.', "7", "7"},
      {"$19.99", nfDollar, '.', "19.99", "19.99"},
      {"US$19.99", nfDollar, '.', "19.99", "19.99"},
      {"yes", nfBoolean, '.', "1", "1"},
      {"no", nfBoolean, '.', "0", "0"},
      {" Y ", nfBoolean, '.', "1", "1"},
      {"是", nfBoolean, '.', "1", "1"},
      {"BEEF", nfHex, '.', "48879", "48879"},
      {"1E5", nfHex, '.', "485", "485"},
      {"FFFFFFFFFFFFFFFF", nfHex, '.', "-1", "-1"},
      {"38D7EA4C67FFF", nfHex, '.', "999999999999999", "999999999999999"},
      {"38D7EA4C68000", nfHex, '.', "1E15", "1E15"},
      {"112210F47DE98115", nfHex, '.', "1.23456789012346E18", "1.23456789012346E18"},
      {"'42'", nfNormal, '.', "42", "42"},
      {"\" 42 \"", nfNormal, '.', "42", "42"},
      {"1E5", nfNormal, '.', "1E5", "1E5"},
  };
  for (const auto& c : cases) {
    TNumberFormatParser p(c.Separator);
    EXPECT_EQ(p.Convert(c.Value, c.Format, "DB"), c.Db) << c.Value << " " << c.Separator;
    EXPECT_EQ(p.Convert(c.Value, c.Format, "SQL"), c.Sql) << c.Value << " " << c.Separator;
  }
}

// Whatever Classify returns, Convert must accept it. With the appending form, the returned view
// must equal exactly the text added after "[".
TEST(NumberFormatParser, ClassifiedValuesConvert) {
  TNumberFormatParser p('.');
  for (const char* v : {"12.50", "1,234", "1E5", "-7", "BEEF", "NumberLong(42)", "$5"}) {
    std::string out = "[";
    std::string_view r = p.Convert(v, p.Classify(v), "DB", out);
    EXPECT_EQ("[" + std::string(r), out);
  }
  // "1E5" classifies as normal and stays "1E5", but forced to hex it converts to 485.
  EXPECT_EQ(p.Convert("1E5", p.Classify("1E5"), "DB"), "1E5");
  EXPECT_EQ(p.Convert("BEEF", p.Classify("BEEF"), "DB"), "48879");
}

// The error names the bad value. An empty value fails too, and so do 17 hex digits, which exceed
// 64 bits.
TEST(NumberFormatParser, HexThatIsNotHexFails) {
  TNumberFormatParser p('.');
  try {
    p.Convert("12G", nfHex, "DB");
    ADD_FAILURE();
  } catch (const EError& e) {
    EXPECT_NE(std::string(e.what()).find("12G"), std::string::npos);
  }
  EXPECT_THROW(p.Convert("", nfHex, "DB"), EError);
  EXPECT_THROW(p.Convert("11112222333344445", nfHex, "DB"), EError);
}

TEST(NumberFormatParser, SeparatorFromTheLocale) {
  std::setlocale(LC_ALL, "C");
  // The default constructor takes its separator from the locale, which gives '.' under C.
  EXPECT_EQ(TNumberFormatParser().DecimalSeparator(), '.');
  EXPECT_EQ(NumberFormatName(nfNethedland), "nfNethedland");
  EXPECT_EQ(NumberFormatName(nfNormal), "nfNormal");
}

}  // namespace
