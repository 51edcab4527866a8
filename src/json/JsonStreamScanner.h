#pragma once
// Walks a JSON document's text as it streams by, checking it by the same
// lenient rules as the parser and building nothing, and finds the array
// named by a data item path and the bounds of its elements. Text is fed in
// pieces; any token may be cut between two of them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TJsonStreamScanner {
 public:
  // One step of a data item path: a member of an object, or an element of
  // an array.
  struct TStep {
    bool Index = false;
    std::string Name;
    std::int64_t Position = 0;
  };
  // Steps of a data item path ("{}|data|rows^0"); false when the path
  // holds something the scan does not follow (an index that is no number).
  static bool PathSteps(const std::string& dataItem, std::vector<TStep>& steps);

  enum TEvent {
    evNeedMore,      // the piece is used up
    evElementBegin,  // an element of the container starts at Offset
    evElementEnd,    // it ends just before Offset
    evContainerEnd,  // the container is closed (pass over the rest)
    evDone,          // the root value is complete
    evError          // Error tells why; nothing more is read
  };

  // Target: which of the values the path reaches is the container whose
  // elements are reported (0 for the first); -1 reports none (a first pass
  // that only finds where the container is).
  // hold: the elements of containers are left to the caller (evElementBegin
  // stops before their first character), who then calls ElementRead or
  // ElementScan.
  void Start(std::vector<TStep> steps, std::int64_t target = -1, bool hold = false);
  // The held element ends just before end (the caller checked it).
  void ElementRead(std::size_t end);
  // The held element is checked here after all, character by character.
  void ElementScan() { FResume = true; }
  // Containers open around the current place.
  int Depth() const { return static_cast<int>(FStack.size()); }
  // Scans text[pos, size) and stops after an event, with pos just past
  // what was read. end: no text follows this piece.
  TEvent Scan(const char* text, std::size_t size, std::size_t& pos, bool end);
  // Where an element begins or ends, in the text given to the last Scan.
  std::size_t Offset() const { return FOffset; }
  const std::string& Error() const { return FError; }

  // What the pass found. The container is the last value the path reaches
  // (keep-last duplicate members); its ordinal is its Target.
  bool Found() const { return FFound >= 0; }
  std::int64_t FoundOrdinal() const { return FFound; }
  char FoundKind() const { return FFoundKind; }
  // Elements of the found container, and whether each is an object.
  std::int64_t FoundElements() const { return FFoundElements; }
  bool FoundAllObjects() const { return FFoundAllObjects; }
  // Why the path could not be followed (a step of the wrong kind, a member
  // name with escapes); empty when it could.
  const std::string& PathProblem() const { return FPathProblem; }
  // The root's first character, and the member names of a root object in
  // the order a keep-last parse leaves them.
  char RootKind() const { return FRootKind; }
  const std::vector<std::string>& RootNames() const { return FRootNames; }
  // Root names are only kept up to a count, and only when plain text.
  bool RootNamesComplete() const { return FRootNamesComplete; }

 private:
  enum TState : std::uint8_t {
    sRootValue,
    sRootDone,
    sArrayValue,   // after "[" or ",": a value or "]"
    sArrayAfter,   // after an element: blanks, then "," "]" or a comment
    sObjectFirst,  // after "{": a name or "}"
    sObjectName,   // after ",": a name
    sColon,
    sMemberValue,
    sObjectAfter,
    sTrail  // comments before the closing bracket
  };
  enum TToken : std::uint8_t {
    tkNone,
    tkString,
    tkNumber,
    tkBare,
    tkLiteral,
    tkSlash,
    tkLineComment,
    tkBlock,
    tkBlockStar
  };
  struct TFrame {
    TState State;
    bool Object;
    bool OnPath;
    bool Candidate;  // the container as found so far: its elements count
    bool Report;     // the target container: its elements are reported
    std::uint32_t Level;
    std::int64_t Count;  // values begun in it
  };

  bool Fail(const std::string& why);
  bool BeginValue(int c, std::size_t at);
  void EndValue(std::size_t at);
  void EndName();
  bool CommentState(TState s) const;
  TState& Top() { return FStack.empty() ? FRootState : FStack.back().State; }

  std::vector<TStep> FSteps;
  std::int64_t FTarget = -1;
  bool FHold = false;
  bool FResume = false;
  std::vector<TFrame> FStack;
  TState FRootState = sRootValue;
  TToken FToken = tkNone;
  // Inside a string: 0 plain, 1 after a backslash, 2..5 hex digits to come.
  int FEscape = 0;
  bool FStringIsName = false;
  bool FKeepName = false;
  bool FNameEscaped = false;
  std::string FName;
  const char* FLiteralRest = nullptr;
  bool FMemberOnPath = false;
  std::size_t FOffset = 0;
  TEvent FPending = evNeedMore;
  std::string FError;
  std::int64_t FReached = 0;
  std::int64_t FFound = -1;
  char FFoundKind = 0;
  std::int64_t FFoundElements = 0;
  bool FFoundAllObjects = true;
  std::string FPathProblem;
  char FRootKind = 0;
  std::vector<std::string> FRootNames;
  bool FRootNamesComplete = true;
};
