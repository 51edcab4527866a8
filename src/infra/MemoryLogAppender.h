#pragma once
#include <string>
#include <vector>

#include "infra/LogAppender.h"

// Keeps recent lines in memory; the size limit (characters, 0 = unlimited)
// is enforced only every 1001 appends because joining the text is costly.
class TMemoryLogAppender : public TLogAppender {
 public:
  explicit TMemoryLogAppender(int sizeLimit = 0, std::uint8_t level = llDebug)
      : SizeLimit(sizeLimit) { Level = level; }
  void Append(const std::string& text) override;
  std::string GetText() const;  // lines joined by CRLF
  void Clear();
  bool IsEmpty() const { return Lines.empty(); }

  int AppendCount = 0;
  std::vector<std::string> Lines;
  int SizeLimit = 0;
};
