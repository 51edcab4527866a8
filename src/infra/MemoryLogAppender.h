#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "infra/LogAppender.h"

// Keeps recent lines in memory; the size limit (characters, 0 = unlimited)
// is enforced only every 1001 appends because joining the text is costly.
// A worker may append while the window reads.
class TMemoryLogAppender : public TLogAppender {
 public:
  explicit TMemoryLogAppender(int sizeLimit = 0, std::uint8_t level = llDebug) : SizeLimit(sizeLimit) { Level = level; }
  void Append(const std::string& text) override;
  std::string GetText() const;  // lines joined by CRLF
  void Clear();
  // The text and an empty log in one step: a line appended meanwhile is in
  // this text or stays for the next take, never lost and never taken twice.
  std::string Take();
  bool IsEmpty() const;
  // A copy: the list may grow while it is read.
  std::vector<std::string> Lines() const;

  const int SizeLimit = 0;

 private:
  std::string TextLocked() const;

  mutable std::mutex FLock;
  int FAppendCount = 0;
  std::vector<std::string> FLines;
};
