/*
 * Tests the date format detector in three ways. A table of sample values is checked against the
 * format name each should detect. The format table's size is checked along with some names and
 * patterns. Finally, a seeded random test mutates every sample and requires the fast detector's
 * index to equal an exhaustive search's index for each value.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <random>
#include <string>
#include <vector>

#include "valueparse/DateFormatDetector.h"

namespace {

struct TDetectCase {
  const char* Value;
  const char* Format;
};

// The order matters: "05/01/2019" reads month first, while "13/01/2019" cannot have month 13 and
// so falls to day first. An empty value, like "hello", cannot be detected.
const TDetectCase kDetectCases[] = {
    {"2019-05-01T10:20:30Z", "yyyy-mm-ddThh24:mi:ssZ"},
    {"2019-05-01t10:20:30z", "yyyy-mm-ddThh24:mi:ssZ"},
    {"05/01/2019", "mm/dd/yyyy"},  // month first wins over day first
    {"13/01/2019", "dd/mm/yyyy"},
    {"20190501", "yyyymmdd"},
    {"43466", "Excel Date"},
    {"7", "Excel Date"},
    {"43466.5", "Excel DateTime"},
    {"12.50", "Excel DateTime"},
    {"0.25", "Excel Time"},
    {"hello", "Cannot Detect"},
    {"12345678", "Cannot Detect"},
    {"", "Cannot Detect"},
    {"ISODate(\"2019-05-01\")", "ISODate"},
    {" \"2019-05-01\" ", "yyyy-mm-dd"},
    {"'2019-05-01 10:20:30'", "yyyy-mm-dd hh24:mi:ss"},
    {"2019-05-01 10:20", "yyyy-mm-dd hh24:mi"},
    {"Jan 5 2019 10:30PM", "mon dd yyyy hh:miAM"},
    {"05 Jan 2019", "dd mon yyyy"},
    {"Jan 05, 2019", "mon dd, yyyy"},
    {"10:20:30", "hh24:mi:ss"},
    {"10:20:30 PM", "hh24:mi:ss AM"},
    {"2019-05-01 10:20:30.1", "yyyy-mm-dd hh24:mi:ss.f"},
    {"2019-05-01 10:20:30.12", "yyyy-mm-dd hh24:mi:ss.ff"},
    {"2019-05-01 10:20:30.123", "yyyy-mm-dd hh24:mi:ss.fff"},
    {"2019.05.01 10:20:30.123", "yyyy.mm.dd hh24:mi:ss.fff"},
    {"2019-05-01 10:20:30.123456+02:00", "yyyy-mm-dd hh24:mi:ss.ffffffTZR"},
    {"2019-05-01T10:20:30.123+0200", "yyyy-mm-ddThh24:mi:ss.fffTZR"},
    {"Wed, 01 May 2019 10:20:30 +0200", "dy, dd mon yyyy hh24:mi:ss TZR"},
    {"Wed May 01 2019 10:20:30 GMT+0200", "dy mon dd yyyy hh24:mi:ss GMTTZR"},
    {"Wed May 01 10:20:30 +0200 2019", "dy mon dd hh24:mi:ss TZR yyyy"},
    {"01/May/2019:10:20:30 +0200", "dd/mon/yyyy:hh24:mi:ss TZR"},
    {"190501", "yymmdd"},
    {"201905", "yyyymm"},
    {"2019-05", "yyyy-mm"},
    {"1.5.2019.", "dd.mm.yyyy."},
    {"17-05-01 10:20", "dd-mm-yy hh24:mi"},
    {"2019/05/01 PM 01:02:03", "yyyy/mm/dd AM hh:mi:ss"},
    {"2019_05_01 10_20_30", "yyyy_mm_dd hh24_mi_ss"},
    {"2019:05:01 10:20:30+02", "yyyy:mm:dd hh24:mi:ssTZR"},
    {"2019-05-01 10:20:30 UTC", "yyyy-mm-dd hh24:mi:ss UTC"},
    {"20190501102030", "yyyymmddhh24miss"},
    {"Mié, 01 May 2019", "dy, dd mon yyyy"},  // three characters, four bytes
    {"Wed,\xC2\xA0"
     "01\xC2\xA0May\xC2\xA0"
     "2019",
     "dy, dd mon yyyy"},  // no-break spaces
};

TEST(DateFormatDetector, DetectsTheFirstMatchingFormat) {
  TDateFormatDetector d;
  for (const auto& c : kDetectCases) EXPECT_EQ(d.Detect(c.Value), c.Format) << c.Value;
}

TEST(DateFormatDetector, TableOrderAndExpressions) {
  // There are 88 formats, from index 0 to 87. Patterns are fetched through IndexOfFormat, so they
  // are found by name rather than by position.
  ASSERT_EQ(TDateFormatDetector::FormatCount(), 88);
  EXPECT_EQ(TDateFormatDetector::FormatName(0), "dd/mon/yyyy:hh24:mi:ss TZR");
  EXPECT_EQ(TDateFormatDetector::FormatName(58), "ISODate");
  EXPECT_EQ(TDateFormatDetector::FormatName(87), "Excel DateTime");
  EXPECT_EQ(TDateFormatDetector::FormatPattern(TDateFormatDetector::IndexOfFormat("dd/mm/yyyy hh:mi:ss AM")),
            R"(^([1|2][0-9]|3[0-1]|0?[0-9])/(1[0-2]|0?[0-9])/(\d{4})\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):)"
            R"((0?[0-9]|[1-5][0-9])\s+([^\d\s]*)$)");
  EXPECT_EQ(TDateFormatDetector::FormatPattern(TDateFormatDetector::IndexOfFormat("ISODate")), "^ISODATE");
  // The literal bar inside the day class is accepted.
  TDateFormatDetector d;
  EXPECT_EQ(d.Detect("|5/01/2019"), "dd/mm/yyyy");
}

// The pre-filter must never change the answer: compare with trying every
// expression over mutations of real-looking values.
TEST(DateFormatDetector, PreFilterAgreesWithExhaustiveSearch) {
  // The C locale keeps character handling the same whatever locale the environment sets.
  std::setlocale(LC_ALL, "C");
  std::vector<std::string> values;
  for (const auto& c : kDetectCases) values.emplace_back(c.Value);
  // Edits work byte by byte, so inserting or replacing with a byte of a multi-byte sequence can
  // leave values that are not well-formed text.
  const std::string alphabet = "0123456789 -:/._,+|TZAMPGUCISODEjanMay\"'\t\xC3\xA9\xC2\xA0\xD9\xA3";
  // The fixed seed makes every run produce the same mutations.
  std::mt19937 rng(12345);
  // Picks uniformly from 0 to n-1, so n must be positive.
  auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
  // base is fixed before mutating, so appended values are never mutated again. With 44 samples and
  // 300 mutations each, 13244 values are checked.
  const std::size_t base = values.size();
  for (std::size_t i = 0; i < base; ++i) {
    for (int k = 0; k < 300; ++k) {
      std::string v = values[i];
      // Each mutation makes one to three edits.
      int edits = 1 + static_cast<int>(pick(3));
      for (int e = 0; e < edits; ++e) {
        char c = alphabet[pick(alphabet.size())];
        // On an empty string the position is 0, and only an insert changes it. Inserts go before
        // an existing byte, never at the end.
        std::size_t at = v.empty() ? 0 : pick(v.size());
        switch (pick(3)) {
          case 0:
            if (!v.empty()) v[at] = c;
            break;
          case 1:
            v.insert(v.begin() + static_cast<std::ptrdiff_t>(at), c);
            break;
          default:
            if (!v.empty()) v.erase(at, 1);
            break;
        }
      }
      values.push_back(v);
    }
  }
  TDateFormatDetector d;
  int detected = 0;
  for (const auto& v : values) {
    int fast = d.DetectIndex(v);
    // ASSERT stops at the first disagreement and prints the value. A negative index means no
    // format matched.
    ASSERT_EQ(fast, d.DetectIndexExhaustive(v)) << v;
    detected += fast >= 0;
  }
  // This guards against mutations that only produce undetectable values, which would make the
  // agreement check empty.
  EXPECT_GT(detected, 1000);  // the mutations do reach many formats
}

}  // namespace
