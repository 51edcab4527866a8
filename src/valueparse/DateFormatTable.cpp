/*
 * Holds the process-wide table of date-format names and their PCRE2 expressions, built from shared
 * building blocks. Each expression is compiled, and JIT-compiled where possible, when it is added.
 * Each entry also records the role of each capture group and a pair of 64-bit character-class
 * masks. Callers first compute a text's class mask with ClassMask and narrow the table with
 * Candidates or MayMatch. Only then do they run Match with their own match data from NewMatchData
 * and read captures with Group.
 */
#include "valueparse/DateFormatTable.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <array>
#include <bit>
#include <bitset>
#include <cassert>
#include <initializer_list>

namespace {

using TByteSet = std::bitset<256>;

// Building blocks of every expression.
const std::string Y4 = R"((\d{4}))";
const std::string Y2 = R"((\d{2}))";
const std::string M = "(1[0-2]|0?[0-9])";
// M and D take one or two digits, while M2 and D2 take exactly two; packed formats such as
// "yyyymmdd" need the fixed widths because nothing separates their fields.
const std::string M2 = "(1[0-2]|0[0-9])";
// MON and AM capture any run of characters that are neither digits nor blanks, so local month
// words and designators match as well as English ones.
const std::string MON = R"(([^\d\s\-\\]*))";
const std::string D = "([1|2][0-9]|3[0-1]|0?[0-9])";
const std::string D2 = "([1|2][0-9]|3[0-1]|0[0-9])";
const std::string H = "(2[0-4]|1[0-9]|0?[0-9])";
const std::string MI = "([0-5]?[0-9])";
const std::string S = "(0?[0-9]|[1-5][0-9])";
const std::string F1 = R"((\d))";
const std::string F3 = R"((\d{3}))";
const std::string F6 = R"((\d{6}))";
const std::string F7 = R"((\d{7}))";
const std::string F9 = R"((\d{9}))";
const std::string AM = R"(([^\d\s]*))";
const std::string DY = R"(\w{3})";
// An optional sign, an hour, an optional colon and optional minutes, so "+05:30", "-0800" and "5"
// all match.
const std::string TZ = "[+|-]?" + H + ":?" + "([0-5]?[0-9])?";
const std::string B = R"(\s+)";
const std::string DOT = R"(\.)";

// Anchors the joined pieces at both ends, so an expression must match the whole value, not just
// part of it.
std::string A(std::initializer_list<std::string> parts) {
  std::string s = "^";
  for (const auto& p : parts) s += p;
  s += '$';
  return s;
}

// Character classes of the pre-filter.
constexpr int kDigit = 0;
constexpr int kBlank = 1;
// Each upper-case letter that appears literally in an expression ("T", "Z", "GMT", "UTC",
// "ISODATE") gets its own class so it can be required; all other capitals share kOtherUpper.
constexpr std::string_view kLetters = "TZGMUCISODAE";  // spelled out by the expressions
// Punctuation classes are numbered in byte order as MakeClassTable meets them.
constexpr int kFirstPunct = 2;                         // 32 ASCII punctuation marks
constexpr int kFirstLetter = kFirstPunct + 32;
constexpr int kOtherUpper = kFirstLetter + static_cast<int>(kLetters.size());
constexpr int kLower = kOtherUpper + 1;
constexpr int kHigh = kLower + 1;
constexpr int kControl = kHigh + 1;
// Every class must fit one bit of the 64-bit masks.
static_assert(kControl < 64);

// These are the six bytes matched by PCRE's \s in ASCII: space, tab, LF, VT, FF and CR.
bool IsPcreBlank(unsigned c) { return c == ' ' || (c >= 9 && c <= 13); }

// Blanks are tested before control characters, so tab and the other bytes from 9 to 13 land in
// kBlank rather than kControl.
std::array<std::uint8_t, 256> MakeClassTable() {
  std::array<std::uint8_t, 256> t{};
  int punct = kFirstPunct;
  for (unsigned c = 0; c < 256; ++c) {
    int k;
    if (c >= '0' && c <= '9')
      k = kDigit;
    else if (IsPcreBlank(c))
      k = kBlank;
    else if (c >= 0x80)
      k = kHigh;
    else if (c < 0x20 || c == 0x7f)
      k = kControl;
    else if (c >= 'a' && c <= 'z')
      k = kLower;
    else if (c >= 'A' && c <= 'Z') {
      auto pos = kLetters.find(static_cast<char>(c));
      k = pos == std::string_view::npos ? kOtherUpper : kFirstLetter + static_cast<int>(pos);
    } else
      k = punct++;
    t[c] = static_cast<std::uint8_t>(k);
  }
  return t;
}

const std::array<std::uint8_t, 256> kClassOf = MakeClassTable();

// Folds a byte set into the mask of the classes it touches; for example, [0-5] gives only the
// digit bit.
std::uint64_t ClassesOf(const TByteSet& set) {
  std::uint64_t m = 0;
  for (unsigned c = 0; c < 256; ++c)
    if (set[c]) m |= std::uint64_t{1} << kClassOf[c];
  return m;
}

TByteSet EscapeSet(char e, bool ucp) {
  TByteSet s;
  // With Unicode properties, digits and blanks outside ASCII count too.
  if (ucp && (e == 'd' || e == 's'))
    for (unsigned c = 0x80; c < 256; ++c) s.set(c);
  switch (e) {
    case 'd':
      for (char c = '0'; c <= '9'; ++c) s.set(static_cast<unsigned char>(c));
      break;
    case 's':
      for (unsigned c = 0; c < 256; ++c)
        if (IsPcreBlank(c)) s.set(c);
      break;
    case 'w':
      for (unsigned c = 0; c < 256; ++c)
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
            (ucp && c >= 0x80))
          s.set(c);
      break;
    // An escaped punctuation mark such as "\." or "\-" stands for itself.
    default:
      s.set(static_cast<unsigned char>(e));
  }
  return s;
}

// Reads one atom (literal, escape, class or dot) at p[i].
TByteSet ParseAtom(const std::string& p, std::size_t& i, bool ucp) {
  // Advances i past the atom; a backslash escape consumes two characters.
  char c = p[i];
  if (c == '\\') {
    i += 2;
    return EscapeSet(p[i - 1], ucp);
  }
  if (c == '.') {
    ++i;
    return TByteSet().set();
  }
  if (c != '[') {
    ++i;
    return TByteSet().set(static_cast<unsigned char>(c));
  }
  ++i;
  bool negate = i < p.size() && p[i] == '^';
  if (negate) ++i;
  TByteSet s;
  while (i < p.size() && p[i] != ']') {
    TByteSet one;
    unsigned char lo = static_cast<unsigned char>(p[i]);
    if (p[i] == '\\') {
      one = EscapeSet(p[i + 1], ucp);
      i += 2;
    } else if (i + 2 < p.size() && p[i + 1] == '-' && p[i + 2] != ']') {
      for (unsigned x = lo; x <= static_cast<unsigned char>(p[i + 2]); ++x) one.set(x);
      i += 3;
    } else {
      one.set(lo);
      ++i;
    }
    s |= one;
  }
  ++i;  // ']'
  // A negated class is complemented over all 256 bytes, so MON's class also admits non-ASCII bytes
  // and every punctuation mark except '-' and '\'.
  return negate ? ~s : s;
}

// Returns the classes every match must contain; adds every class a match may
// contain to allowed.
std::uint64_t ParseSequence(const std::string& p, std::size_t& i, std::uint64_t& allowed, bool ucp) {
  // Starting from all ones, the first '|' intersection keeps exactly the first branch's needs. For
  // M, both branches need a digit, so M requires the digit class.
  std::uint64_t result = ~std::uint64_t{0};
  std::uint64_t current = 0;
  while (i < p.size() && p[i] != ')') {
    char c = p[i];
    if (c == '|') {
      result &= current;
      current = 0;
      ++i;
      continue;
    }
    // Anchors consume no character and add nothing.
    if (c == '^' || c == '$') {
      ++i;
      continue;
    }
    std::uint64_t need = 0;
    if (c == '(') {
      ++i;
      need = ParseSequence(p, i, allowed, ucp);
      ++i;  // ')'
    } else {
      std::uint64_t classes = ClassesOf(ParseAtom(p, i, ucp));
      allowed |= classes;
      // Only an atom confined to one class becomes required; "." or [^\d\s] spread over many
      // classes, and a match need not contain any particular one of them.
      if (std::popcount(classes) == 1) need = classes;
    }
    bool optional = false;
    if (i < p.size()) {
      if (p[i] == '?' || p[i] == '*') {
        optional = true;
        ++i;
      } else if (p[i] == '+') {
        ++i;
      } else if (p[i] == '{') {
        // "{0,...}" makes the atom optional; a repeat count such as "{4}" keeps it required.
        // Either way, parsing resumes after the '}'.
        optional = p[i + 1] == '0';
        i = p.find('}', i) + 1;
      }
    }
    if (!optional) current |= need;
  }
  // For "^(\d{4})$", both the required and the allowed masks come out as the digit class alone.
  return result & current;
}

// Finds an unescaped '.' outside a class, which matches any character and therefore needs UTF mode
// to match a whole multibyte character.
bool HasBareDot(const std::string& p) {
  bool inClass = false;
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (p[i] == '\\') {
      ++i;
      continue;
    }
    if (p[i] == '[')
      inClass = true;
    else if (p[i] == ']')
      inClass = false;
    else if (p[i] == '.' && !inClass)
      return true;
  }
  return false;
}

// Groups must not nest: the text from each '(' to the next ')' is taken as one group, and Add
// checks the count against PCRE's capture count.
std::vector<std::string> ListGroups(const std::string& p) {
  std::vector<std::string> groups;
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (p[i] == '\\') {
      ++i;
      continue;
    }
    if (p[i] != '(') continue;
    std::size_t j = i + 1;
    while (j < p.size() && p[j] != ')') j += p[j] == '\\' ? 2 : 1;
    groups.push_back(p.substr(i, j - i + 1));
  }
  return groups;
}

// Maps building-block tokens to roles; the tokens starting with "F" are the fraction blocks F3_REG
// to F9_REG.
TDateRole RoleOfToken(std::string_view token) {
  if (token == "YEAR_4_REG") return TDateRole::Year4;
  if (token == "YEAR_2_REG") return TDateRole::Year2;
  if (token == "MONTH_D_REG" || token == "MONTH_D_2_REG") return TDateRole::MonthNumber;
  if (token == "MONTH_W_REG") return TDateRole::MonthWord;
  if (token == "DAY_REG" || token == "DAY_2_REG") return TDateRole::Day;
  if (token == "HOUR_REG") return TDateRole::Hour;
  if (token == "MINUTE_REG") return TDateRole::Minute;
  if (token == "SECOND_REG") return TDateRole::Second;
  if (token.starts_with("F")) return TDateRole::Fraction;
  return TDateRole::None;
}

}  // namespace

// The table is built on the first call; the language guarantees it is constructed only once, even
// if the first calls happen at the same time.
const TDateFormatTable& TDateFormatTable::Instance() {
  static const TDateFormatTable table;
  return table;
}

// FBlocks must be filled before the first Add, because Analyse reads it. The order of the Add
// calls fixes each entry's index and the order Candidates reports. Candidates stores indexes as
// uint8_t, so the table holds at most 256 entries.
TDateFormatTable::TDateFormatTable() {
  FBlocks = {{Y4, "YEAR_4_REG"}, {Y2, "YEAR_2_REG"}, {M, "MONTH_D_REG"}, {M2, "MONTH_D_2_REG"}, {MON, "MONTH_W_REG"},
             {D, "DAY_REG"},     {D2, "DAY_2_REG"},  {H, "HOUR_REG"},    {MI, "MINUTE_REG"},    {S, "SECOND_REG"},
             {F3, "F3_REG"},     {F6, "F6_REG"},     {F7, "F7_REG"},     {F9, "F9_REG"}};
  const std::string YMD = Y4 + "-" + M + "-" + D;
  const std::string HMS = H + ":" + MI + ":" + S;
  Add("dd/mon/yyyy:hh24:mi:ss TZR", A({D, "/", MON, "/", Y4, ":", HMS, B, TZ}));
  Add("mon dd yyyy hh:miAM", A({MON, B, D, B, Y4, B, H, ":", MI, AM}));
  Add("mm/dd/yyyy", A({M, "/", D, "/", Y4}));
  Add("yyyy.mm.dd", A({Y4, DOT, M, DOT, D}));
  Add("dd/mm/yyyy", A({D, "/", M, "/", Y4}));
  Add("dd.mm.yyyy", A({D, DOT, M, DOT, Y4}));
  Add("dd-mm-yyyy", A({D, "-", M, "-", Y4}));
  Add("dd mon yyyy", A({D, B, MON, B, Y4}));
  Add("mon dd, yyyy", A({MON, B, D, ",", B, Y4}));
  Add("hh24:mi:ss", A({HMS}));
  Add("mon dd yyyy hh:mi:ss:fffAM", A({MON, B, D, B, Y4, B, HMS, ":", F3, AM}));
  Add("mm-dd-yyyy", A({M, "-", D, "-", Y4}));
  Add("yyyy/mm/dd", A({Y4, "/", M, "/", D}));
  // A four-digit year limited to 19xx or 20xx: in "19990105", Analyse marks "19" as Century and
  // "99" as the two-digit year, followed by "01" and "05".
  Add("yyyymmdd", A({"(19|20)", Y2, M2, D2}));
  Add("yyyymmddhh24miss", A({Y4, M2, D2, H, MI, S}));
  Add("dd mon yyyy hh24:mi:ss:fff", A({D, B, MON, B, Y4, B, HMS, ":", F3}));
  Add("hh24:mi:ss:fff", A({HMS, ":", F3}));
  Add("hh24:mi:ss AM", A({HMS, B, AM}));
  Add("yyyy-mm-dd hh24:mi:ss", A({YMD, B, HMS}));
  Add("yyyy-mm-dd hh24:mi", A({YMD, B, H, ":", MI}));
  Add("yyyymmdd hh24:mi:ss", A({Y4, M2, D2, B, HMS}));
  Add("yyyy-mm-dd hh24:mi:ss.f", A({YMD, B, HMS, DOT, F1}));
  Add("yyyy-mm-dd hh24:mi:ss.ff", A({YMD, B, HMS, DOT, Y2}));
  Add("yyyy-mm-dd hh24:mi:ss.fff", A({YMD, B, HMS, DOT, F3}));
  Add("yyyy-mm-ddThh24:mi:ss.fff", A({YMD, "T", HMS, DOT, F3}));
  Add("yyyy.mm.dd hh24:mi:ss.fff", A({Y4, ".", M, ".", D, B, HMS, DOT, F3}));
  Add("yyyy mm dd hh24:mi:ss", A({Y4, B, M, B, D, B, HMS}));
  Add("mm/dd/yy", A({M, "/", D, "/", Y2}));
  Add("yy.mm.dd", A({Y2, DOT, M, DOT, D}));
  Add("dd/mm/yy", A({D, "/", M, "/", Y2}));
  Add("dd.mm.yy", A({D, DOT, M, DOT, Y2}));
  Add("dd-mm-yy", A({D, "-", M, "-", Y2}));
  Add("dd mon yy", A({D, B, MON, B, Y2}));
  Add("mon dd, yy", A({MON, B, D, ",", B, Y2}));
  Add("mm-dd-yy", A({M, "-", D, "-", Y2}));
  Add("yy/mm/dd", A({Y2, "/", M, "/", D}));
  Add("yymmdd", A({Y2, M2, D2}));
  Add("yyyymm", A({Y4, M2}));
  Add("yyyy-mm", A({Y4, "-", M2}));
  Add("mm/dd/yy hh:mi:ss AM", A({M, "/", D, "/", Y2, B, HMS, B, AM}));
  Add("yyyy-mm-dd", A({YMD}));
  Add("dd/mm/yyyy hh24:mi:ss", A({D, "/", M, "/", Y4, B, HMS}));
  Add("mm.dd.yyyy hh24.mi.ss", A({M, DOT, D, DOT, Y4, B, H, DOT, MI, DOT, S}));
  Add("yyyy/mm/dd hh24:mi", A({Y4, "/", M, "/", D, B, H, ":", MI}));
  Add("dd/mm/yyyy hh24:mi", A({D, "/", M, "/", Y4, B, H, ":", MI}));
  Add("dd-mon-yy", A({D, "-", MON, "-", Y2}));
  Add("yyyy/mm/dd AM hh:mi:ss", A({Y4, "/", M, "/", D, B, AM, B, HMS}));
  Add("yyyy-mm-dd AM hh:mi:ss", A({YMD, B, AM, B, HMS}));
  Add("yyyy-mm-dd-hh24.mi.ss.ffffff", A({YMD, "-", H, DOT, MI, DOT, S, DOT, F6}));
  Add("yyyy-mm-dd hh24:mi:ss.ffffff", A({YMD, B, HMS, DOT, F6}));
  Add("yyyy-mm-dd hh24:mi:ss.fffffff", A({YMD, B, HMS, DOT, F7}));
  Add("yyyy-mm-dd hh24:mi:ss.fffffffff", A({YMD, B, HMS, DOT, F9}));
  Add("yyyy-mm-dd hh24:mi:ss.fffffff TZR", A({YMD, B, HMS, DOT, F7, B, TZ}));
  Add("yyyy-mm-dd hh24:mi:ss.ffffffTZR", A({YMD, B, HMS, DOT, F6, TZ}));
  Add("dy, dd mon yyyy", A({DY, ",", B, D, B, MON, B, Y4}));
  Add("dy, dd mon yyyy hh24:mi:ss TZR", A({DY, ",", B, D, B, MON, B, Y4, B, HMS, B, TZ}));
  Add("dy mon dd yyyy hh24:mi:ss GMTTZR", A({DY, B, MON, B, D, B, Y4, B, HMS, B, "(GMT)", TZ}));
  Add("dy mon dd hh24:mi:ss TZR yyyy", A({DY, B, MON, B, D, B, HMS, B, TZ, B, Y4}));
  // ISODate is a prefix test with no "$", so any text may follow "ISODATE".
  Add("ISODate", "^ISODATE");
  Add("yyyy-mm-dd hh24:mi:ssTZR", A({YMD, B, HMS, TZ}));
  Add("yyyy-mm-dd hh24:mi:ssZ", A({YMD, B, HMS, "Z"}));
  Add("yyyy-mm-ddThh24:mi:ssZ", A({YMD, "T", HMS, "Z"}));
  Add("yyyy-mm-ddThh24:mi:ss.fffZ", A({YMD, "T", HMS, DOT, F3, "Z"}));
  Add("yyyy-mm-ddThh24:mi:ss.ffffffZ", A({YMD, "T", HMS, DOT, F6, "Z"}));
  Add("yyyy-mm-ddThh24:mi:ss.ffffff", A({YMD, "T", HMS, DOT, F6}));
  Add("yyyy-mm-ddThh24:mi:ss", A({YMD, "T", HMS}));
  Add("yyyy-mm-ddThh24:mi:ssTZR", A({YMD, "T", HMS, TZ}));
  Add("yyyy-mm-ddThh24:mi:ss.fffTZR", A({YMD, "T", HMS, DOT, F3, TZ}));
  Add("dd.mm.yyyy.", A({D, DOT, M, DOT, Y4, DOT}));
  Add("dd.mm.yyyy. hh24:mi:ss", A({D, DOT, M, DOT, Y4, DOT, B, HMS}));
  Add("dd.mm.yyyy hh24:mi:ss", A({D, DOT, M, DOT, Y4, B, HMS}));
  Add("yyyy/mm/dd hh24:mi:ss", A({Y4, "/", M, "/", D, B, HMS}));
  Add("mm/dd/yy hh24:mi:ss", A({M, "/", D, "/", Y2, B, HMS}));
  Add("dd-mm-yy hh24:mi", A({Y2, "-", M, "-", D, B, H, ":", MI}));
  Add("mm/dd/yyyy hh:mi:ss AM", A({M, "/", D, "/", Y4, B, HMS, B, AM}));
  Add("dd/mm/yyyy hh:mi:ss AM", A({D, "/", M, "/", Y4, B, HMS, B, AM}));
  Add("mm/dd/yy hh:mi AM", A({M, "/", D, "/", Y2, B, H, ":", MI, B, AM}));
  Add("dd/mm/yyyy hh24.mi", A({D, "/", M, "/", Y4, B, H, DOT, MI}));
  Add("yyyy_mm_dd_hh24:mi:ss", A({Y4, "_", M, "_", D, "_", HMS}));
  Add("yyyy_mm_dd hh24:mi:ss", A({Y4, "_", M, "_", D, B, HMS}));
  Add("yyyy_mm_dd hh24_mi_ss", A({Y4, "_", M, "_", D, B, H, "_", MI, "_", S}));
  Add("yyyy:mm:dd", A({Y4, ":", M, ":", D}));
  Add("yyyy:mm:dd hh24:mi:ss", A({Y4, ":", M, ":", D, B, HMS}));
  Add("yyyy:mm:dd hh24:mi:ssTZR", A({Y4, ":", M, ":", D, B, HMS, TZ}));
  Add("yyyy-mm-dd hh24:mi:ss UTC", A({YMD, B, HMS, B, "(UTC)"}));
  // These match texts such as "0.5", "45000" and "45000.25".
  Add("Excel Time", R"(^0\.(\d*)$)");
  Add("Excel Date", R"(^(\d{1,5})$)");
  Add("Excel DateTime", R"(^(\d{1,5})\.(\d*)$)");
}

TDateFormatTable::~TDateFormatTable() {
  // Only the compiled code belongs to the table; match data is freed by whoever created it with
  // NewMatchData.
  for (auto& e : FEntries) pcre2_code_free(e.Code);
}

void TDateFormatTable::Add(std::string name, std::string pattern) {
  TDateFormatEntry e;
  e.Name = std::move(name);
  e.Pattern = std::move(pattern);
  // Only the day-of-week word and the "any character" separator count
  // characters; every other piece reads bytes alike in either mode.
  const bool ucp = e.Pattern.find(R"(\w)") != std::string::npos;
  // PCRE2_MATCH_INVALID_UTF lets a subject with invalid UTF-8 simply fail to match, instead of the
  // match returning an error.
  const bool utf = ucp || HasBareDot(e.Pattern);
  uint32_t options = 0;
  if (utf) options |= PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
  if (ucp) options |= PCRE2_UCP;
  int error = 0;
  PCRE2_SIZE offset = 0;
  e.Code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(e.Pattern.data()), e.Pattern.size(), options, &error, &offset,
                         nullptr);
  assert(e.Code && "date expression must compile");
  // A failed JIT compile is not an error: Match falls back to the interpreter.
  e.Jit = pcre2_jit_compile(e.Code, PCRE2_JIT_COMPLETE) == 0;

  std::size_t i = 0;
  e.Required = ParseSequence(e.Pattern, i, e.Allowed, ucp);
  // For ISODate, Required still holds the letters of "ISODATE", while Allowed admits every class.
  if (e.Pattern.back() != '$') e.Allowed = ~std::uint64_t{0};  // a prefix test: anything may follow

  e.Groups = ListGroups(e.Pattern);
  uint32_t captures = 0;
  pcre2_pattern_info(e.Code, PCRE2_INFO_CAPTURECOUNT, &captures);
  // Every listed group must be a capture, so that Roles[k] describes capture k+1.
  assert(captures == e.Groups.size());
  Analyse(e);
  e.HasAm = e.Name.find("AM") != std::string::npos;
  std::string upper = e.Name;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  e.HasMon = upper.find("MON") != std::string::npos;
  e.IsExcel = upper.find("EXCEL") != std::string::npos;
  e.IsIsoDate = e.Name == "ISODate";
  // NewMatchData sizes its match data from FMaxGroups, so any expression's captures fit.
  FMaxGroups = std::max(FMaxGroups, e.Groups.size());
  // These masks are kept parallel to FEntries, so Candidates can scan plain integers.
  FAllowed.push_back(e.Allowed);
  FRequired.push_back(e.Required);
  FEntries.push_back(std::move(e));
}

void TDateFormatTable::Analyse(TDateFormatEntry& e) const {
  bool haveYear4 = false;
  for (const auto& g : e.Groups) {
    TDateRole role = TDateRole::None;
    for (const auto& [text, token] : FBlocks)
      if (text == g) {
        role = RoleOfToken(token);
        break;
      }
    // "(19|20)" and the AM group are not building blocks, so they are recognised by their text.
    if (g == "(19|20)") role = TDateRole::Century;
    if (g == AM) role = TDateRole::Designator;
    // Two digits after a full year can only be a fraction of a second.
    if (role == TDateRole::Year2 && haveYear4) role = TDateRole::Fraction;
    if (role == TDateRole::Year4) haveYear4 = true;
    e.Roles.push_back(role);
  }
}

// Uses a linear, case-sensitive comparison and returns the first entry with that exact name.
int TDateFormatTable::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < FEntries.size(); ++i)
    if (FEntries[i].Name == name) return static_cast<int>(i);
  return -1;
}

bool TDateFormatTable::Match(int index, std::string_view text, pcre2_match_data_8* md) const {
  const auto& e = Entry(index);
  auto subject = reinterpret_cast<PCRE2_SPTR>(text.data());
  // A positive rc means a match. Zero means the match data has too few pairs, which data from
  // NewMatchData avoids. A negative rc, whether no match or an error, also gives false.
  int rc = e.Jit ? pcre2_jit_match(e.Code, subject, text.size(), 0, 0, md, nullptr)
                 : pcre2_match(e.Code, subject, text.size(), 0, 0, md, nullptr);
  return rc > 0;
}

std::string_view TDateFormatTable::Group(pcre2_match_data_8* md, std::string_view text, std::size_t i) {
  // An optional group that took no part in the match is PCRE2_UNSET; for example, the TZ minutes
  // in "+05" come back empty.
  if (i >= pcre2_get_ovector_count(md)) return {};
  const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md);
  if (ov[2 * i] == PCRE2_UNSET) return {};
  return text.substr(ov[2 * i], ov[2 * i + 1] - ov[2 * i]);
}

pcre2_match_data_8* TDateFormatTable::NewMatchData() const {
  // One pair more than the largest group count, because pair 0 holds the whole match.
  return pcre2_match_data_create(static_cast<uint32_t>(FMaxGroups + 1), nullptr);
}

void TDateFormatTable::FreeMatchData(pcre2_match_data_8* md) { pcre2_match_data_free(md); }

std::uint64_t TDateFormatTable::ClassMask(std::string_view text) {
  std::uint64_t m = 0;
  // "2024-01-05" sets the digit bit and the '-' bit; "2024-01-05T10:00:00Z" also sets the bits for
  // 'T', ':' and 'Z'.
  for (unsigned char c : text) m |= std::uint64_t{1} << kClassOf[c];
  return m;
}

// Writes each index before deciding whether to keep it, so out needs room for Count() entries. For
// "2024-01-05", every expression that requires '/' or a blank drops out, and "yyyy-mm-dd" stays
// among others.
int TDateFormatTable::Candidates(std::uint64_t mask, std::uint8_t* out) const {
  int n = 0;
  const std::size_t count = FAllowed.size();
  for (std::size_t i = 0; i < count; ++i) {
    out[n] = static_cast<std::uint8_t>(i);
    n += ((mask & ~FAllowed[i]) | (FRequired[i] & ~mask)) == 0;
  }
  return n;
}
