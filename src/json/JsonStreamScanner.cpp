/*
 * Checks a JSON text fed in pieces and locates the container that a data item path names, without
 * building any values. Start resets the scanner with steps from PathSteps, and then Scan is called
 * on each piece. Scan keeps a stack of frames, one per open array or object, and FToken holds a
 * token cut off at the end of a piece. BeginValue, EndName and EndValue match values against the
 * steps and queue events in FPending, which Scan returns one at a time. After an evElementBegin
 * for a held element, the caller calls ElementRead or ElementScan before scanning on.
 */
#include "json/JsonStreamScanner.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>

#include "infra/StrUtil.h"
#include "json/JsonTextScan.h"

namespace {

using json_scan::FindQuoteOrBackslash;
using json_scan::IsNumberChar;

// As deep as the parser goes.
constexpr std::size_t kMaxScanDepth = 1000;
// These cap the kept root names by count and by bytes per name; passing either clears
// FRootNamesComplete for the rest of the pass.
constexpr std::size_t kMaxRootNames = 10000;
constexpr std::size_t kMaxRootName = 4096;
// Stands for the end of the text once Scan is told nothing follows, so each state can reject or
// finish on it.
constexpr int kEnd = -1;

inline bool IsScanBlank(int c) { return c == ' ' || (c >= 9 && c <= 13); }

inline bool IsHex(int c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

// "[]^1|data|rows^0^2" gives index 1, member "data", member "rows", index 0 and index 2. "{}" or
// "[]" as a name adds no member step, while each "^" part adds an index.
bool TJsonStreamScanner::PathSteps(const std::string& dataItem, std::vector<TStep>& steps) {
  steps.clear();
  if (dataItem.empty()) return true;
  for (const std::string& segment : SplitString(dataItem, '|')) {
    if (segment == "{}" || segment == "[]") continue;
    const std::size_t caret = segment.find('^');
    const std::string name = segment.substr(0, caret);
    if (name != "{}" && name != "[]") {
      TStep member;
      member.Name = name;
      steps.push_back(std::move(member));
    }
    if (caret == std::string::npos) continue;
    for (const std::string& index : SplitString(std::string_view(segment).substr(caret + 1), '^')) {
      TStep step;
      step.Index = true;
      const auto r = std::from_chars(index.data(), index.data() + index.size(), step.Position);
      // An index must be a non-negative integer written only with digits that fits, so "x", "1a"
      // or "-1" makes the whole path unusable.
      if (r.ec != std::errc() || r.ptr != index.data() + index.size() || step.Position < 0) return false;
      steps.push_back(std::move(step));
    }
  }
  return true;
}

void TJsonStreamScanner::Start(std::vector<TStep> steps, std::int64_t target, bool hold) {
  *this = TJsonStreamScanner();
  FSteps = std::move(steps);
  FTarget = target;
  FHold = hold;
}

// EndValue may have queued evElementEnd; it is dropped, since the caller read the element and
// knows where it ends.
void TJsonStreamScanner::ElementRead(std::size_t end) {
  EndValue(end);
  FPending = evNeedMore;
}

// Only the first reason is kept. Returning false tells BeginValue's caller not to step past the
// character. Scan then returns evError, and any later call returns it at once.
bool TJsonStreamScanner::Fail(const std::string& why) {
  if (FError.empty()) FError = why;
  FPending = evError;
  return false;
}

// A comment may start only where a value, a name or the closing bracket comes next. In an
// after-element state, a slash first moves the frame to sTrail, so after that comment only the
// closing bracket is accepted, not a comma.
bool TJsonStreamScanner::CommentState(TState s) const {
  return s == sRootValue || s == sArrayValue || s == sObjectFirst || s == sObjectName || s == sMemberValue ||
         s == sTrail || s == sRootDone;
}

// A value starts with c at offset at: its place on the path, the events of
// the container's elements, and the token or frame it opens.
bool TJsonStreamScanner::BeginValue(int c, std::size_t at) {
  bool onPath = false;
  std::uint32_t level = 0;
  bool knownLevel = false;
  if (FResume) {
    // A held element, counted when it was met.
    FResume = false;
  } else if (FStack.empty()) {
    FRootKind = static_cast<char>(c);
    onPath = true;
    knownLevel = true;
  } else {
    TFrame& parent = FStack.back();
    // Counted before any hold, so each element of the found container is counted once even when
    // the caller reads it.
    if (parent.Candidate) {
      ++FFoundElements;
      if (c != '{') FFoundAllObjects = false;
    }
    // The first pass holds the elements of every array the path reaches
    // (to check them); a later one those of its target only.
    const bool held = FHold && (FTarget < 0 ? parent.Candidate : parent.Report);
    if (parent.Report || held) {
      FPending = evElementBegin;
      FOffset = at;
    }
    if (parent.OnPath && parent.Level < FSteps.size() && FPathProblem.empty()) {
      const TStep& step = FSteps[parent.Level];
      if (parent.Object && step.Index) {
        FPathProblem = "an index applied to an object";
      } else if (!parent.Object && !step.Index) {
        FPathProblem = "the member \"" + step.Name + "\" of an array";
      } else {
        // Count is still the element's zero-based index here, so the step "^2" matches the third
        // element. A member matches when EndName found its name equal to the step.
        onPath = parent.Object ? FMemberOnPath : parent.Count == step.Position;
        level = parent.Level + 1;
        knownLevel = onPath;
      }
    }
    ++parent.Count;
    // A held element is left unconsumed: Scan returns evElementBegin with pos on its first
    // character. After ElementScan the element comes back here with FResume set, so it is not
    // counted twice.
    if (held) return false;
  }
  bool candidate = false;
  bool report = false;
  if (onPath && knownLevel) {
    // A later value on the path (a duplicate member) replaces what was
    // found below an earlier one: the parse keeps the last.
    FFound = -1;
    // The path is used up, and this value gets the next ordinal from FReached. With a duplicated
    // member "data", the first gets 0 and the second gets 1, and the second stays found. Only an
    // array can be a candidate, and only the one whose ordinal equals FTarget reports.
    if (level == FSteps.size()) {
      FFound = FReached++;
      FFoundKind = static_cast<char>(c);
      FFoundElements = 0;
      FFoundAllObjects = true;
      candidate = c == '[';
      report = candidate && FFound == FTarget;
    }
  }
  switch (c) {
    case '"':
      FToken = tkString;
      FStringIsName = false;
      FKeepName = false;
      FEscape = 0;
      return true;
    case '-':
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':
      FToken = tkNumber;
      return true;
    // A bare word starting with one of these letters runs to the next ",", "}" or end of text,
    // with no further checks.
    case 'I':
    case 'N':
    case 'O':
      FToken = tkBare;
      return true;
    case 't':
      FToken = tkLiteral;
      FLiteralRest = "rue";
      return true;
    case 'f':
      FToken = tkLiteral;
      FLiteralRest = "alse";
      return true;
    case 'n':
      FToken = tkLiteral;
      FLiteralRest = "ull";
      return true;
    case '[':
    case '{':
      if (FStack.size() + 1 > kMaxScanDepth) return Fail("Nesting too deep");
      FStack.push_back(TFrame{c == '[' ? sArrayValue : sObjectFirst, c == '{', onPath && knownLevel, candidate, report,
                              level, 0});
      return true;
    default:
      return Fail("Invalid value start character");
  }
}

// A value ended just before offset at: its parent goes on after it.
void TJsonStreamScanner::EndValue(std::size_t at) {
  if (FStack.empty()) {
    FRootState = sRootDone;
    return;
  }
  TFrame& parent = FStack.back();
  parent.State = parent.Object ? sObjectAfter : sArrayAfter;
  if (parent.Report && FPending != evError) {
    FPending = evElementEnd;
    FOffset = at;
  }
}

void TJsonStreamScanner::EndName() {
  TFrame& frame = FStack.back();
  frame.State = sColon;
  // Reset for every name, so only the name just read decides whether the coming value is on the
  // path.
  FMemberOnPath = false;
  if (!FKeepName) return;
  // Names are compared byte for byte, so case matters. A name with escapes cannot be compared as
  // raw text and is recorded as a path problem.
  if (frame.OnPath && frame.Level < FSteps.size() && !FSteps[frame.Level].Index) {
    if (FNameEscaped)
      FPathProblem = "a member name written with escapes";
    else
      FMemberOnPath = FName == FSteps[frame.Level].Name;
  }
  // A repeated root name moves to the end: {"a":1,"b":2,"a":3} leaves b, a. A name with escapes or
  // longer than kMaxRootName makes the list incomplete rather than wrong.
  if (FStack.size() == 1 && FRootNamesComplete) {
    if (FNameEscaped || FName.size() > kMaxRootName) {
      FRootNamesComplete = false;
      return;
    }
    const auto it = std::find(FRootNames.begin(), FRootNames.end(), FName);
    if (it != FRootNames.end()) FRootNames.erase(it);
    if (FRootNames.size() >= kMaxRootNames)
      FRootNamesComplete = false;
    else
      FRootNames.push_back(FName);
  }
}

TJsonStreamScanner::TEvent TJsonStreamScanner::Scan(const char* text, std::size_t size, std::size_t& pos, bool end) {
  if (!FError.empty()) return evError;
  FPending = evNeedMore;
  for (;;) {
    if (FPending != evNeedMore) return FPending;
    // The piece is used up but more text follows: FToken and the stack keep the place for the next
    // call.
    if (pos >= size && !end) return evNeedMore;
    const int c = pos < size ? static_cast<unsigned char>(text[pos]) : kEnd;
    switch (FToken) {
      case tkNone:
        break;
      case tkString:
        // Plain string text is skipped in bulk up to the next quote or backslash. A kept name
        // stops growing once it passes kMaxRootName, which is still enough for EndName to see that
        // it is too long.
        if (FEscape == 0) {
          const char* p = text + pos;
          const char* q = FindQuoteOrBackslash(p, text + size);
          if (FKeepName && FName.size() <= kMaxRootName) FName.append(p, std::min<std::size_t>(q - p, kMaxRootName));
          pos = static_cast<std::size_t>(q - text);
          if (pos >= size) {
            if (end) {
              Fail("Unterminated UnicodeString");
              continue;
            }
            return evNeedMore;
          }
          ++pos;
          if (*q == '\\') {
            FEscape = 1;
            FNameEscaped = true;
            continue;
          }
          FToken = tkNone;
          if (FStringIsName)
            EndName();
          else
            EndValue(pos);
          continue;
        }
        if (c == kEnd) {
          Fail("Unterminated UnicodeString");
          continue;
        }
        ++pos;
        // Besides the usual escapes, a single quote is accepted; "u" starts four hex digits.
        if (FEscape == 1) {
          if (c == 'u') {
            FEscape = 2;
          } else if (c == '"' || c == '\'' || c == '/' || c == '\\' || c == 'b' || c == 'f' || c == 'n' || c == 'r' ||
                     c == 't') {
            FEscape = 0;
          } else {
            Fail("Invalid character after escape");
          }
        } else {
          if (!IsHex(c)) {
            Fail("Invalid unicode hex character");
            continue;
          }
          // After "u", FEscape is 2, and the four digits take it to 3, 4, 5 and back to 0.
          FEscape = FEscape == 5 ? 0 : FEscape + 1;
        }
        continue;
      case tkNumber:
        // Number characters are taken without checking their order. The first other character ends
        // the number and is left to be read as structure, so in "12," the element ends at the
        // comma.
        if (c != kEnd && IsNumberChar(c)) {
          ++pos;
          continue;
        }
        FToken = tkNone;
        EndValue(pos);
        continue;
      case tkBare:
        if (c != kEnd && c != ',' && c != '}') {
          ++pos;
          continue;
        }
        FToken = tkNone;
        EndValue(pos);
        continue;
      case tkLiteral:
        if (c != *FLiteralRest) {
          Fail("Invalid immediate value");
          continue;
        }
        ++pos;
        if (*++FLiteralRest == 0) {
          FToken = tkNone;
          EndValue(pos);
        }
        continue;
      case tkSlash:
        // "//", "/*", or a slash and any other character, both skipped.
        FToken = c == '/' ? tkLineComment : c == '*' ? tkBlock : tkNone;
        if (c != kEnd) ++pos;
        continue;
      case tkLineComment:
        if (c == kEnd) {
          FToken = tkNone;
          continue;
        }
        ++pos;
        if (c == '\n' || c == '\r') FToken = tkNone;
        continue;
      case tkBlock:
      case tkBlockStar:
        if (c == kEnd) {
          FToken = tkNone;
          continue;
        }
        ++pos;
        if (FToken == tkBlockStar && c == '/')
          FToken = tkNone;
        else
          FToken = c == '*' ? tkBlockStar : tkBlock;
        continue;
    }

    TState& state = Top();
    if (c != kEnd && IsScanBlank(c)) {
      ++pos;
      while (pos < size && IsScanBlank(static_cast<unsigned char>(text[pos]))) ++pos;
      continue;
    }
    if (c == '/' && CommentState(state)) {
      FToken = tkSlash;
      ++pos;
      continue;
    }
    switch (state) {
      case sRootValue:
        if (c == kEnd || c == ']' || c == '}') {
          Fail("No JSON value");
          continue;
        }
        // BeginValue returns false for a held element or a failure, and pos then stays on the
        // character.
        if (BeginValue(c, pos)) ++pos;
        continue;
      case sRootDone:
        if (c == kEnd) return evDone;
        Fail("Text after the JSON document");
        continue;
      case sArrayValue:
        if (c == ']') {
          ++pos;
          const bool report = FStack.back().Report;
          FStack.pop_back();
          EndValue(pos);
          if (report) FPending = evContainerEnd;
          continue;
        }
        if (c == kEnd || c == '}') {
          Fail("Invalid array termination character");
          continue;
        }
        if (BeginValue(c, pos)) ++pos;
        continue;
      case sMemberValue:
        if (c == kEnd || c == ']' || c == '}') {
          Fail("Missing element value");
          continue;
        }
        if (BeginValue(c, pos)) ++pos;
        continue;
      case sArrayAfter:
      case sObjectAfter: {
        const bool object = state == sObjectAfter;
        // After a comma an array goes back to expecting a value, where "]" is still accepted, so
        // "[1,]" passes. In an object the comma must be followed by a name.
        if (c == ',') {
          state = object ? sObjectName : sArrayValue;
          ++pos;
          continue;
        }
        if (c == '/') {
          state = sTrail;
          continue;
        }
        [[fallthrough]];
      }
      case sTrail: {
        const bool object = FStack.back().Object;
        if (c == (object ? '}' : ']')) {
          ++pos;
          const bool report = FStack.back().Report;
          FStack.pop_back();
          EndValue(pos);
          if (report) FPending = evContainerEnd;
          continue;
        }
        Fail(object ? "Invalid object termination character" : "Invalid array termination character");
        continue;
      }
      case sObjectFirst:
      case sObjectName:
        // A name is kept only when it can matter: when there is a member step to match below an
        // on-path frame, or when a root name is still being listed.
        if (c == '"') {
          ++pos;
          FToken = tkString;
          FStringIsName = true;
          FEscape = 0;
          FNameEscaped = false;
          const TFrame& frame = FStack.back();
          FKeepName = (frame.OnPath && frame.Level < FSteps.size()) || (FStack.size() == 1 && FRootNamesComplete);
          FName.clear();
          continue;
        }
        // Only an empty object closes here; "}" right after a comma fails.
        if (state == sObjectFirst && c == '}') {
          ++pos;
          const bool report = FStack.back().Report;
          FStack.pop_back();
          EndValue(pos);
          if (report) FPending = evContainerEnd;
          continue;
        }
        Fail(state == sObjectFirst ? "Invalid object termination character" : "Invalid object pair name start character");
        continue;
      case sColon:
        if (c == ':') {
          state = sMemberValue;
          ++pos;
          continue;
        }
        Fail("Invalid object pair name separator character");
        continue;
    }
  }
}
