#pragma once
// The records of a whole document read one at a time from the file: the
// elements of the array a data item names ("[]", "{}|features",
// "{}|data|rows"), each handed out as its text, so that a document of any
// size costs about one record of memory. A first pass checks the whole
// document, counts the records and tells whether it can be read this way;
// one that cannot (a wrapper to repair, text after it, elements that are
// not objects, UTF-16 text) is read whole as before.
#include <memory>
#include <string>
#include <vector>

#include "infra/WorkControl.h"
#include "json/JsonObjectReader.h"
#include "json/JsonStreamScanner.h"

class TRawInput;

class TStreamedJsonObjectReader : public TJsonObjectReader {
 public:
  // Runs the first pass. Throws EInOutError when the file cannot be read.
  TStreamedJsonObjectReader(const std::string& fileName, const std::string& dataItem,
                            const TWorkControl* work = nullptr);
  ~TStreamedJsonObjectReader() override;

  // The reader of a file and data item, kept for the next caller while the
  // file is unchanged (a run opens its reader several times).
  static std::shared_ptr<TStreamedJsonObjectReader> Get(const std::string& fileName, const std::string& dataItem,
                                                        const TWorkControl* work = nullptr);
  static void ClearCache();

  bool Streamable() const { return FProblem.empty(); }
  // Why the document is read whole instead.
  const std::string& Problem() const { return FProblem; }
  const std::string& DataItem() const { return FDataItem; }
  // The root's first character and, for a root object, its member names
  // (when RootNamesComplete).
  char RootKind() const { return FRootKind; }
  const std::vector<std::string>& RootNames() const { return FRootNames; }
  bool RootNamesComplete() const { return FRootNamesComplete; }

  void CountRecords() override {}
  std::int64_t CurrentLineNo() override { return FCurrentLine; }
  bool IsMultiRecord() const override { return true; }
  void Reset() override;
  void ReadNext() override;

 private:
  // The next piece of text after the buffer's end; false at the end.
  bool ReadMore();
  void CheckUtf8(std::string_view raw);
  bool NextElement(bool take);
  bool ElementEnd(std::size_t& end);
  void TakeElement(std::size_t from, std::size_t end);
  void Rewind();
  void DropConsumed();
  std::int64_t LineAt(std::size_t offset);
  void FirstPass(const TWorkControl* work);

  std::string FDataItem;
  std::vector<TJsonStreamScanner::TStep> FSteps;
  std::unique_ptr<TRawInput> FInput;
  TJsonStreamScanner FScanner;
  std::string FProblem;
  char FRootKind = 0;
  std::vector<std::string> FRootNames;
  bool FRootNamesComplete = false;
  std::int64_t FTarget = -1;
  // Bytes that are not UTF-8 make the whole text one of the system code
  // page, as a whole-document read decodes it.
  bool FAnsi = false;
  std::string FRaw;
  std::string FBuf;
  std::size_t FPos = 0;
  bool FEnd = false;
  bool FFirstPiece = true;
  bool FDone = false;
  // Start of the element being read in FBuf (npos: none kept).
  std::size_t FKeep = std::string::npos;
  // The first pass: checks the text and reads it as UTF-8.
  bool FChecking = false;
  bool FUtf8 = true;
  std::string FUtf8Carry;
  bool FReachedEnd = false;
  TdwsJSONDocument FCheckDoc;
  // Lines (line feeds) before FBuf[FCounted].
  std::int64_t FLines = 0;
  std::size_t FCounted = 0;
};
