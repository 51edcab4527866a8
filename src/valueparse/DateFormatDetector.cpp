/*
 * Finds the table index of the first date format whose expression matches a text, after trimming,
 * upper-casing and unquoting the text into a reused buffer. DetectIndex first narrows the table by
 * a character-class mask of the text. It keeps the candidate list for each mask in a 128-slot
 * cache, so values of the same shape skip the narrowing. DetectIndexExhaustive tries every entry
 * instead. The match data and the buffer belong to one detector instance.
 */
#include "valueparse/DateFormatDetector.h"

#include "valueparse/DateFormatTable.h"
#include "valueparse/ValueText.h"

TDateFormatDetector::TDateFormatDetector()
    : FMatchData(TDateFormatTable::Instance().NewMatchData()),
      FCache(std::make_unique<std::array<TCandidates, kCacheSlots>>()) {
  static_assert(sizeof(TCandidates::Index) >= 88);
}

TDateFormatDetector::~TDateFormatDetector() { TDateFormatTable::FreeMatchData(FMatchData); }

std::string_view TDateFormatDetector::Normalise(std::string_view value) {
  std::string_view t = valuetext::Trim(value);
  FBuffer.assign(t);
  // Upper-cased so the expressions only need to handle one case. The returned view refers to
  // FBuffer and stays valid only until the next call.
  for (char& c : FBuffer) c = valuetext::Upper(c);
  std::string_view v = FBuffer;
  // One pair of double quotes is stripped, then one pair of single quotes, so "'AB'" becomes AB. A
  // text like 'x" stays as it is, because both ends must carry the same quote.
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
  if (v.size() >= 2 && v.front() == '\'' && v.back() == '\'') v = v.substr(1, v.size() - 2);
  return v;
}

int TDateFormatDetector::DetectIndex(std::string_view value) {
  const auto& table = TDateFormatTable::Instance();
  std::string_view v = Normalise(value);
  const std::uint64_t mask = TDateFormatTable::ClassMask(v);
  // The top 7 bits of the product choose the slot, 0 to 127 for the 128 slots. A slot holding
  // another mask is refilled, so two shapes that share a slot evict each other but never mix their
  // lists.
  TCandidates& c = (*FCache)[(mask * 0x9E3779B97F4A7C15ull) >> 57];
  if (c.Mask != mask) {
    c.Count = static_cast<std::uint8_t>(table.Candidates(mask, c.Index.data()));
    c.Mask = mask;
  }
  for (int k = 0; k < c.Count; ++k)
    if (table.Match(c.Index[k], v, FMatchData)) return c.Index[k];
  return -1;
}

int TDateFormatDetector::DetectIndexExhaustive(std::string_view value) {
  const auto& table = TDateFormatTable::Instance();
  std::string_view v = Normalise(value);
  for (int i = 0; i < table.Count(); ++i)
    if (table.Match(i, v, FMatchData)) return i;
  return -1;
}

std::string_view TDateFormatDetector::Detect(std::string_view value) {
  int i = DetectIndex(value);
  return i < 0 ? kCannotDetect : FormatName(i);
}

int TDateFormatDetector::FormatCount() { return TDateFormatTable::Instance().Count(); }

std::string_view TDateFormatDetector::FormatName(int index) { return TDateFormatTable::Instance().Entry(index).Name; }

const std::string& TDateFormatDetector::FormatPattern(int index) {
  return TDateFormatTable::Instance().Entry(index).Pattern;
}

int TDateFormatDetector::IndexOfFormat(std::string_view name) { return TDateFormatTable::Instance().IndexOf(name); }
