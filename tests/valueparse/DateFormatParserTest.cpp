/*
 * Tests the SQLite date-format parser and its helpers. FormatValue rewrites a value into SQLite
 * date text, either by a named format or by detecting the format of each value. Values it cannot
 * read come back trimmed but otherwise unchanged. Other tests cover the format lists, column
 * detection, ParseDateTime, day serials, local month and AM/PM words, the format matchers and
 * creating the parser by class name. The fixture forces the C locale so that the default words are
 * English.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "infra/Exception.h"
#include "infra/RttiUtil.h"
#include "valueparse/FileDateFormatMatcher.h"
#include "valueparse/SqliteDateFormatParser.h"
#include "valueparse/ValueParseClasses.h"

namespace {

// The option that makes FormatValue detect each value's format on its own instead of applying one
// format to the column.
const char* const kPerRecord = "detect per record";

class SqliteDateFormatParserTest : public testing::Test {
 protected:
  // The default translator takes its month and AM/PM words from the current locale, so a locale
  // left over from elsewhere would change what gets detected.
  void SetUp() override { std::setlocale(LC_ALL, "C"); }
  // Each test gets a fresh parser, so SetDecimalSeparator in one test does not carry into another.
  TSqliteDateFormatParser Parser;
};

struct TFormatCase {
  const char* Value;
  const char* Option;
  const char* Expected;
};

TEST_F(SqliteDateFormatParserTest, FormatValue) {
  // Detected "05/01/2019" is read month first, giving 2019-05-01, while "1/2/2019" with
  // "dd/mm/yyyy" keeps its unpadded digits as 2019-2-1. "13/01/2019" under "mm/dd/yyyy" has month
  // 13 and so stays as it is. Serial 43466.5 is that day plus half of 24 hours, so it becomes
  // noon, and 0.75 becomes 18:00:00.
  const TFormatCase cases[] = {
      {"05/01/2019", kPerRecord, "2019-05-01"},
      {"1/2/2019", "dd/mm/yyyy", "2019-2-1"},
      {"30/12/2019 23:59:59", "dd/mm/yyyy hh24:mi:ss", "2019-12-30 23:59:59"},
      {"2019-05-01T10:20:30.123Z", kPerRecord, "2019-05-01 10:20:30.123"},
      {"2019-05-01T10:20:30+02:00", kPerRecord, "2019-05-01 10:20:30"},  // the zone's hour is not the hour
      {"Sat May 04 2019 10:20:30 GMT+0200", kPerRecord, "2019-5-04 10:20:30"},
      {"10:20:30", kPerRecord, "10:20:30"},
      {"17-05-01 10:20", kPerRecord, "2017-05-01 10:20"},
      {"05/01/19 01:02:03 PM", kPerRecord, "2019-05-01 13:02:03"},
      {"2019/05/01 PM 01:02:03", kPerRecord, "2019-05-01 13:02:03"},
      {"2019-05-01 10:20:30.5", kPerRecord, "2019-05-01 10:20:30"},  // a one-digit fraction is not read
      // Values that stay as they are (trimmed).
      {"  2019-05-01 1:02:03 PM ", "yyyy-mm-dd hh24:mi:ss", "2019-05-01 1:02:03 PM"},
      {"13/01/2019", "mm/dd/yyyy", "13/01/2019"},
      {"hello", kPerRecord, "hello"},
      {"", kPerRecord, ""},
      {"2019-05-01", "Auto Detect", "2019-05-01"},
      {"2019-05-01", "no such format", "2019-05-01"},
      {"201905", kPerRecord, "201905"},
      {"\"2019-05-01\"", kPerRecord, "\"2019-05-01\""},
      {"ISODate(\"2019-05-01T00:00:00Z\")", kPerRecord, "ISODate(\"2019-05-01T00:00:00Z\")"},
      // Day serials.
      {"43466.5", kPerRecord, "2019-01-01 12:00:00"},
      {"43466", kPerRecord, "2019-01-01"},
      {"0.75", kPerRecord, "18:00:00"},
      {"43466.5", "Excel Date", "2019-01-01 12:00:00"},
      {"abc", "Excel Date", "00:00:00"},
      {"99999999999999", "Excel Date", "99999999999999"},  // beyond the calendar
  };
  // The streamed value and option identify which row failed.
  for (const auto& c : cases)
    EXPECT_EQ(Parser.FormatValue(c.Value, c.Option), c.Expected) << c.Value << " / " << c.Option;
}

// Cases where the first reading needs a correction: eight digits, a two-digit fraction, and 12
// o'clock with AM or PM. A PM on an hour already past 12 is dropped.
TEST_F(SqliteDateFormatParserTest, MendedReadings) {
  const TFormatCase cases[] = {
      // The four digits are the year.
      {"19990131", kPerRecord, "1999-01-31"},
      {"20190501", "yyyymmdd", "2019-05-01"},
      // Two digits after the seconds are a fraction, not a year.
      {"2019-05-01 10:20:30.12", kPerRecord, "2019-05-01 10:20:30.12"},
      // Noon and midnight.
      {"Jan 5 2019 12:30PM", kPerRecord, "2019-1-5 12:30"},
      {"Jan 5 2019 12:30AM", kPerRecord, "2019-1-5 00:30"},
      {"Jan 5 2019 1:30PM", kPerRecord, "2019-1-5 13:30"},
      {"Jan 5 2019 1:30:00:000AM", kPerRecord, "2019-1-5 1:30:00.000"},
      {"10:20:30 PM", kPerRecord, "22:20:30"},
      {"13:20:30 PM", kPerRecord, "13:20:30"},
      // "PM" inside a month word is no designator; a word that names no
      // month matches nothing, so the value stays.
      {"5 PMx 2019 10:20:30:000", "dd mon yyyy hh24:mi:ss:fff", "5 PMx 2019 10:20:30:000"},
      {"5 Mär 2019", "dd mon yyyy", "5 Mär 2019"},
      // Full month names.
      {"5 February 2019", "dd mon yyyy", "2019-2-5"},
      {"5 Sept 2019", kPerRecord, "2019-9-5"},
      {"February 5, 2019", kPerRecord, "2019-2-5"},
      {"5 feb. 2019", kPerRecord, "2019-2-5"},
  };
  for (const auto& c : cases) EXPECT_EQ(Parser.FormatValue(c.Value, c.Option), c.Expected) << c.Value;
}

// With the three-argument form, FormatValue appends to the caller's string and returns a view of
// only the text it appended. The second call shows that earlier content stays in front.
TEST_F(SqliteDateFormatParserTest, AppendsToTheCallersBuffer) {
  std::string out = "x=";
  std::string_view v = Parser.FormatValue("05/01/2019", kPerRecord, out);
  EXPECT_EQ(v, "2019-05-01");
  EXPECT_EQ(out, "x=2019-05-01");
  v = Parser.FormatValue("1/2/2019", "dd/mm/yyyy", out);
  EXPECT_EQ(v, "2019-2-1");
  EXPECT_EQ(out, "x=2019-05-012019-2-1");
}

// With ',' as the separator, "43466.5" is no longer read as a serial during detection and yields
// "00:00:00", while "43466,5" converts.
TEST_F(SqliteDateFormatParserTest, SerialsFollowTheDecimalSeparator) {
  Parser.SetDecimalSeparator(',');
  EXPECT_EQ(Parser.FormatValue("43466.5", kPerRecord), "00:00:00");
  EXPECT_EQ(Parser.FormatValue("43466,5", "Excel DateTime"), "2019-01-01 12:00:00");
}

// FormatNames holds five more entries than SupportedFormats. "Excel Date" is among the names, yet
// IsSupported rejects it.
TEST_F(SqliteDateFormatParserTest, FormatLists) {
  const auto& names = Parser.FormatNames();
  ASSERT_EQ(names.size(), 89u);
  EXPECT_EQ(names[0], "Auto Detect");
  EXPECT_EQ(names[1], "dd/mon/yyyy:hh24:mi:ss TZR");
  EXPECT_EQ(names[88], "Excel DateTime");
  EXPECT_EQ(Parser.SupportedFormats().size(), 84u);
  EXPECT_TRUE(Parser.IsSupported("yyyymmdd"));
  EXPECT_TRUE(Parser.IsSupported("ISODate"));
  EXPECT_FALSE(Parser.IsSupported("yyyymm"));
  EXPECT_FALSE(Parser.IsSupported("Excel Date"));
  EXPECT_EQ(Parser.DefaultFormat(), "yyyy-mm-dd hh24:mi:ss");
  // Building blocks are pairs of a regex and a placeholder name. Block 4 matches a run of
  // characters that are not a digit, space, hyphen or backslash.
  ASSERT_EQ(Parser.BuildingBlocks().size(), 14u);
  EXPECT_EQ(Parser.BuildingBlocks()[4].first, R"(([^\d\s\-\\]*))");
  EXPECT_EQ(Parser.BuildingBlocks()[4].second, "MONTH_W_REG");
}

// DetectColumnFormat falls back to the default format when the column holds only placeholders or
// non-dates, when there are no rows, or when the index is past every row.
TEST_F(SqliteDateFormatParserTest, DetectColumnFormat) {
  const std::string def = "yyyy-mm-dd hh24:mi:ss";
  EXPECT_EQ(Parser.DetectColumnFormat({{"N/A"}, {""}, {"n/a"}}, 0), def);
  EXPECT_EQ(Parser.DetectColumnFormat({{"hello"}, {"x"}}, 0), def);
  EXPECT_EQ(Parser.DetectColumnFormat({}, 0), def);
  EXPECT_EQ(Parser.DetectColumnFormat({{"05/01/2019"}}, 1), def);
  // The last tested value decides; short rows are skipped.
  EXPECT_EQ(Parser.DetectColumnFormat({{"a", "2019-05-01"}, {"b", "05/01/2019"}, {"c", "N/A"}, {"d"}}, 1),
            "mm/dd/yyyy");
  // The raw form reports failure as text, and the two strings differ in case. A column with only
  // empty values gives "CANNOT DETECT", and an unreadable value gives "Cannot Detect". Empty
  // values are skipped, since "2019-05-01" plus "" still detects.
  EXPECT_EQ(Parser.DetectColumnFormatRaw({{""}}, 0), "CANNOT DETECT");
  EXPECT_EQ(Parser.DetectColumnFormatRaw({{"2019-05-01"}, {"N/A"}}, 0), "Cannot Detect");
  EXPECT_EQ(Parser.DetectColumnFormatRaw({{"2019-05-01"}, {""}}, 0), "yyyy-mm-dd");
  // This detects from a single value and uses the same default fallback.
  EXPECT_EQ(Parser.DetectAndTranslate("hello"), def);
  EXPECT_EQ(Parser.DetectAndTranslate("2019-05-01"), "yyyy-mm-dd");
}

// A time-only value gets the date 1900-01-01. Unreadable text or an unknown format gives an empty
// TDateTime, not an exception.
TEST_F(SqliteDateFormatParserTest, ParseDateTime) {
  EXPECT_EQ(Parser.ParseDateTime("2019-05-01 10:20:30", "yyyy-mm-dd hh24:mi:ss"),
            (TDateTime{2019, 5, 1, 10, 20, 30, 0}));
  EXPECT_EQ(Parser.ParseDateTime("2019-05-01 10:20:30.123", "yyyy-mm-dd hh24:mi:ss.fff"),
            (TDateTime{2019, 5, 1, 10, 20, 30, 123}));
  EXPECT_EQ(Parser.ParseDateTime("Jan 5 2019 12:30PM", "mon dd yyyy hh:miAM"), (TDateTime{2019, 1, 5, 12, 30, 0, 0}));
  EXPECT_EQ(Parser.ParseDateTime("Jan 5 2019 12:30AM", "mon dd yyyy hh:miAM"), (TDateTime{2019, 1, 5, 0, 30, 0, 0}));
  EXPECT_EQ(Parser.ParseDateTime("19990131", "yyyymmdd"), (TDateTime{1999, 1, 31, 0, 0, 0, 0}));
  EXPECT_EQ(Parser.ParseDateTime("05/01/19", "mm/dd/yy"), (TDateTime{2019, 5, 1, 0, 0, 0, 0}));
  EXPECT_EQ(Parser.ParseDateTime("10:20:30", "hh24:mi:ss"), (TDateTime{1900, 1, 1, 10, 20, 30, 0}));
  EXPECT_EQ(Parser.ParseDateTime("garbage", "yyyy-mm-dd"), TDateTime{});
  EXPECT_EQ(Parser.ParseDateTime("2019-05-01", "unknown"), TDateTime{});
  // 2019 is not a leap year, April has 30 days, and hour 24 is out of range. Each case must throw
  // EError with the bad value in its message.
  for (const char* bad : {"2019-02-29", "2019-04-31 10:00:00", "2019-05-01 24:00:00"}) {
    // Only the value with a time part is longer than the ten characters of yyyy-mm-dd.
    std::string format = std::string(bad).size() > 10 ? "yyyy-mm-dd hh24:mi:ss" : "yyyy-mm-dd";
    try {
      Parser.ParseDateTime(bad, format);
      ADD_FAILURE() << bad;
    } catch (const EError& e) {
      EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
    }
  }
}

// A serial of 0.999999999 rounds up to a whole day and lands on 1899-12-31. Leap years follow the
// Gregorian rule: 2000 divides by 400, while 1900 divides by 100 but not by 400.
TEST(DateTime, SerialRoundTrip) {
  TDateTime dt;
  ASSERT_TRUE(TDateTime::FromSerial(43466.5, dt));
  EXPECT_EQ(dt, (TDateTime{2019, 1, 1, 12, 0, 0, 0}));
  EXPECT_DOUBLE_EQ(dt.ToSerial(), 43466.5);
  ASSERT_TRUE(TDateTime::FromSerial(0.999999999, dt));  // rounds up to the next day
  EXPECT_EQ(dt, (TDateTime{1899, 12, 31, 0, 0, 0, 0}));
  EXPECT_EQ((TDateTime{2000, 2, 29}).IsValid(), true);
  EXPECT_EQ((TDateTime{1900, 2, 29}).IsValid(), false);
}

// A locale that is not installed, given by its words.
TDateLocaleTranslator GermanWords() {
  // The arguments are the AM word, the PM word, twelve short month names and twelve full ones.
  return TDateLocaleTranslator("vorm.", "nachm.",
                               {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"},
                               {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September",
                                "Oktober", "November", "Dezember"});
}

// Local words match case-sensitively, and the English result is lower case. MonthNameToNumber
// accepts local full and short names and English names in any case. Inside other text it replaces
// only the month part, so "xjanx" becomes "x1x".
TEST(DateLocaleTranslator, LocalWords) {
  TDateLocaleTranslator t = GermanWords();
  EXPECT_TRUE(t.HasLocalMonthName("5 Mär 2019"));
  EXPECT_FALSE(t.HasLocalMonthName("5 mär 2019"));  // case matters
  EXPECT_EQ(t.LocalMonthToEnglish("5 Mär 2019"), "5 mar 2019");
  EXPECT_TRUE(t.HasLocalAmPm("10:00 nachm."));
  EXPECT_EQ(t.LocalAmPmToEnglish("10:00 nachm."), "10:00 PM");
  EXPECT_EQ(t.MonthNameToNumber("Dezember"), "12");
  EXPECT_EQ(t.MonthNameToNumber("März"), "3");
  EXPECT_EQ(t.MonthNameToNumber("Okt"), "10");
  EXPECT_EQ(t.MonthNameToNumber("february"), "2");
  EXPECT_EQ(t.MonthNameToNumber("xjanx"), "x1x");  // not a month name: the plain replacement
}

// Under the C locale the default translator reports English words, so the parser has nothing to
// rewrite.
TEST(DateLocaleTranslator, CurrentLocaleIsEnglishInC) {
  std::setlocale(LC_ALL, "C");
  TDateLocaleTranslator t;
  EXPECT_EQ(t.LocalAm(), "AM");
  EXPECT_EQ(t.LocalMonths()[5], "Jun");
  EXPECT_TRUE(t.AmPmIsEnglish());
  EXPECT_TRUE(t.MonthsAreEnglish());
}

// The parser rewrites the local words before parsing, so "nachm." acts as PM and 01:02:03 becomes
// 13:02:03.
TEST(SqliteDateFormatParserLocale, RewritesLocalWords) {
  TSqliteDateFormatParser p(GermanWords());
  EXPECT_EQ(p.FormatValue("5 Mär 2019", kPerRecord), "2019-3-5");
  EXPECT_EQ(p.FormatValue("5 März 2019", kPerRecord), "2019-3-5");
  EXPECT_EQ(p.FormatValue("5 Okt 2019", "dd mon yyyy"), "2019-10-5");
  EXPECT_EQ(p.FormatValue("2019/05/01 nachm. 01:02:03", kPerRecord), "2019-05-01 13:02:03");
  EXPECT_EQ(p.ParseDateTime("Mär 5 2019 1:30nachm.", "mon dd yyyy hh:miAM"), (TDateTime{2019, 3, 5, 13, 30, 0, 0}));
}

// A test matcher that uses the parser it is given, can be switched off, and treats only the column
// "when" as a date column.
class TNamedMatcher : public TDateFormatMatcher {
 public:
  explicit TNamedMatcher(TDateFormatParser* p) : P(p) {}
  TDateFormatParser* GetParser() override { return P; }
  bool IsEnabled() override { return Enabled; }
  bool IsDateColumn(const std::string& name) override { return name == "when"; }
  TDateFormatParser* P;
  bool Enabled = true;
};

// MatchFormat returns "" when the column is not a date column, when the matcher is disabled or
// when there is no parser. The file matcher tries every column but finds nothing for serials,
// "yyyymm" or plain text.
TEST_F(SqliteDateFormatParserTest, Matchers) {
  const TDateSampleRows rows = {{"2019-05-01", "43466", "201905", "x"}};
  TNamedMatcher named(&Parser);
  EXPECT_EQ(named.MatchFormat("when", 0, rows), "yyyy-mm-dd");
  EXPECT_EQ(named.MatchFormat("other", 0, rows), "");
  named.Enabled = false;
  EXPECT_EQ(named.MatchFormat("when", 0, rows), "");
  TNamedMatcher noParser(nullptr);
  EXPECT_EQ(noParser.MatchFormat("when", 0, rows), "");

  TFileDateFormatMatcher file(&Parser);
  EXPECT_EQ(file.MatchFormat("any", 0, rows), "yyyy-mm-dd");
  EXPECT_EQ(file.MatchFormat("any", 1, rows), "");  // day serials
  EXPECT_EQ(file.MatchFormat("any", 2, rows), "");  // "yyyymm"
  EXPECT_EQ(file.MatchFormat("any", 3, rows), "");
}

TEST(ValueParseClasses, SqliteParserIsCreatedByName) {
  // Registration must come before creating the parser by its qualified class name.
  RegisterValueParseClasses();
  auto p = TRttiUtil::Create<TDateFormatParser>("USqliteDateFormatParser.TSqliteDateFormatParser");
  ASSERT_NE(p, nullptr);
  EXPECT_NE(dynamic_cast<TSqliteDateFormatParser*>(p.get()), nullptr);
  EXPECT_EQ(p->FormatValue("1/2/2019", "dd/mm/yyyy"), "2019-2-1");
}

}  // namespace
