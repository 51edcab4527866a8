#pragma once
// The compiled date-format expressions shared by the detector and the
// parsers. Built and JIT-compiled once per process; read-only afterwards, so
// any thread may use it with its own match data.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct pcre2_real_code_8;
struct pcre2_real_match_data_8;

// What a captured group contributes to a date.
enum class TDateRole : std::uint8_t {
  None,
  Year4,
  Year2,
  MonthNumber,
  MonthWord,
  Day,
  Hour,
  Minute,
  Second,
  Fraction,
  Century,     // the "19"/"20" in front of a two-digit year
  Designator,  // AM/PM word
};

struct TDateFormatEntry {
  std::string Name;
  std::string Pattern;
  std::vector<std::string> Groups;  // capture group texts in order
  std::vector<TDateRole> Roles;     // one per group
  pcre2_real_code_8* Code = nullptr;
  bool Jit = false;
  // Character-class pre-filter, see TDateFormatTable::ClassMask.
  std::uint64_t Allowed = 0;
  std::uint64_t Required = 0;
  bool HasAm = false;    // name contains "AM"
  bool HasMon = false;   // upper-cased name contains "MON"
  bool IsExcel = false;  // lower-cased name contains "excel"
  bool IsIsoDate = false;
};

class TDateFormatTable {
 public:
  static const TDateFormatTable& Instance();

  const std::vector<TDateFormatEntry>& Entries() const { return FEntries; }
  int Count() const { return static_cast<int>(FEntries.size()); }
  const TDateFormatEntry& Entry(int index) const { return FEntries[static_cast<std::size_t>(index)]; }
  // Exact name lookup; -1 when unknown.
  int IndexOf(std::string_view name) const;
  // Group text -> token name, in the fixed order of the building blocks.
  const std::vector<std::pair<std::string, std::string>>& BuildingBlocks() const { return FBlocks; }
  std::size_t MaxGroups() const { return FMaxGroups; }

  // Runs one expression; true on a match. Captures land in matchData.
  bool Match(int index, std::string_view text, pcre2_real_match_data_8* matchData) const;
  // Capture i (1-based) of the last match; empty when unset.
  static std::string_view Group(pcre2_real_match_data_8* matchData, std::string_view text, std::size_t i);
  pcre2_real_match_data_8* NewMatchData() const;
  static void FreeMatchData(pcre2_real_match_data_8* matchData);

  // One bit per character class present in text (digits, blanks, each
  // punctuation mark, the letters the expressions spell out, other letters,
  // non-ASCII bytes). An expression can only match when the text's classes
  // are all allowed by it and it finds the classes it requires.
  static std::uint64_t ClassMask(std::string_view text);
  static bool MayMatch(const TDateFormatEntry& e, std::uint64_t mask) {
    return (mask & ~e.Allowed) == 0 && (e.Required & ~mask) == 0;
  }
  // Indexes of the expressions that may match a text of this class mask,
  // in table order, written to out; returns their count.
  int Candidates(std::uint64_t mask, std::uint8_t* out) const;

  TDateFormatTable(const TDateFormatTable&) = delete;
  TDateFormatTable& operator=(const TDateFormatTable&) = delete;

 private:
  TDateFormatTable();
  ~TDateFormatTable();
  void Add(std::string name, std::string pattern);
  void Analyse(TDateFormatEntry& e) const;

  std::vector<std::pair<std::string, std::string>> FBlocks;
  std::vector<TDateFormatEntry> FEntries;
  std::size_t FMaxGroups = 0;
  std::vector<std::uint64_t> FAllowed, FRequired;  // compact copies for the scan
};
