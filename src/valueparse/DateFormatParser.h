#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "infra/Object.h"
#include "valueparse/DateFormatDetector.h"
#include "valueparse/DateLocaleTranslator.h"
#include "valueparse/DateTime.h"

struct pcre2_real_match_data_8;

// Sample rows as read from a source: rows of column texts.
using TDateSampleRows = std::vector<std::vector<std::string>>;

// Turns date texts into the destination's date text by a named format,
// "Auto Detect" or "detect per record". The base knows the formats and the
// machinery; a subclass names the formats it supports and writes the result.
// Not shared between threads.
class TDateFormatParser : public TObject {
 public:
  static constexpr std::string_view kAutoDetect = "Auto Detect";
  static constexpr std::string_view kDetectPerRecord = "detect per record";
  static constexpr std::string_view kCannotDetect = "Cannot Detect";
  static constexpr std::string_view kDefaultFormatName = "yyyy-mm-dd hh24:mi:ss";

  TDateFormatParser();  // locale words and decimal separator of the current locale
  explicit TDateFormatParser(TDateLocaleTranslator translator);
  ~TDateFormatParser() override;
  TDateFormatParser(const TDateFormatParser&) = delete;
  TDateFormatParser& operator=(const TDateFormatParser&) = delete;

  virtual void InitSupportedFormats();
  // Rewrites FValue, read with the format in force (FFormatIndex).
  virtual void ConvertKnownFormat();
  virtual void AfterConvert();
  // Format name -> the destination's name for it.
  virtual std::string TranslateFormat(std::string_view format);
  virtual std::string DetectAndTranslate(std::string_view value);
  virtual std::string TranslateDetectedFormat(std::string_view format);

  // "Auto Detect" followed by every translated format name in table order.
  const std::vector<std::string>& FormatNames();
  std::string DefaultFormat();
  std::string DetectColumnFormat(const TDateSampleRows& rows, int column);
  std::string DetectColumnFormatRaw(const TDateSampleRows& rows, int column);

  std::string FormatValue(std::string_view value, std::string_view formatOption);
  // Appends the result to out and returns a view of the appended text; no
  // allocation once the buffers have grown.
  std::string_view FormatValue(std::string_view value, std::string_view formatOption, std::string& out);
  // Throws EError naming the value when the parts make no valid date.
  TDateTime ParseDateTime(std::string_view value, std::string_view format);

  // Forgets what earlier values taught (start of a run).
  void Reset();
  bool IsSupported(std::string_view format);
  const std::vector<std::string>& SupportedFormats();
  const std::vector<std::pair<std::string, std::string>>& BuildingBlocks() const;
  TDateFormatDetector& Detector() { return FDetector; }
  const TDateLocaleTranslator& Translator() const { return FTranslator; }
  char DecimalSeparator() const { return FDecimalSeparator; }
  void SetDecimalSeparator(char separator) { FDecimalSeparator = separator; }

 protected:
  // Parts of one matched value; views into the matched text or the storage.
  struct TDateParts {
    std::string_view Year, Month, Day, Hour, Minute, Second, Fraction, Designator;
    std::string YearText, MonthText, HourText;
  };

  void AddSupportedFormat(std::string_view format);
  // Replaces local AM/PM and month words of FValue when the format has them.
  void LocaliseValue();
  // Matches text with format index and collects its parts; false without a match.
  bool CollectParts(int index, std::string_view text, TDateParts& parts);
  void WriteExcelValue();

  // The conversion in progress.
  std::string FFormatOption;
  std::string_view FFormat;  // format in force, a table name
  int FFormatIndex = -1;
  std::string FValue;
  std::string FWork;  // scratch buffer of subclasses

 private:
  void EnsureInit();

  TDateFormatDetector FDetector;
  TDateLocaleTranslator FTranslator;
  char FDecimalSeparator = '.';
  pcre2_real_match_data_8* FMatchData;
  bool FInitialised = false;
  std::vector<char> FSupported;  // by table index
  std::vector<std::string> FSupportedNames;
  std::vector<std::string> FFormatNames;
  std::unordered_map<std::string, std::string> FTranslatedToName;
  std::vector<char> FAmPmCache, FMonthCache;  // formats seen with local words
  // Options met so far; a writer alternates between its columns' formats.
  struct TResolvedOption {
    std::string Option;
    bool PerRecord = false;
    int Index = -1;
  };
  std::vector<TResolvedOption> FResolved;
  const TResolvedOption& ResolveOption(std::string_view option);
};
