#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct pcre2_real_match_data_8;

// Names the date format of a text: the first of the fixed table of formats
// whose expression matches. One detector per thread (it keeps buffers).
class TDateFormatDetector {
 public:
  static constexpr std::string_view kCannotDetect = "Cannot Detect";

  TDateFormatDetector();
  ~TDateFormatDetector();
  TDateFormatDetector(const TDateFormatDetector&) = delete;
  TDateFormatDetector& operator=(const TDateFormatDetector&) = delete;

  // Format name, or "Cannot Detect". The view refers to static storage.
  std::string_view Detect(std::string_view value);
  // Table index of the detected format, -1 when nothing matches.
  int DetectIndex(std::string_view value);
  // The same answer, trying every expression without the pre-filter.
  int DetectIndexExhaustive(std::string_view value);

  static int FormatCount();
  static std::string_view FormatName(int index);
  static const std::string& FormatPattern(int index);
  static int IndexOfFormat(std::string_view name);  // -1 when unknown

 private:
  std::string_view Normalise(std::string_view value);

  // Candidate expressions per character-class mask, remembered because
  // values of one column share few shapes.
  struct TCandidates {
    std::uint64_t Mask = ~std::uint64_t{0};
    std::uint8_t Count = 0;
    std::array<std::uint8_t, 96> Index;
  };
  static constexpr std::size_t kCacheSlots = 128;

  std::string FBuffer;
  pcre2_real_match_data_8* FMatchData;
  std::unique_ptr<std::array<TCandidates, kCacheSlots>> FCache;
};
