/*
 * Stores timestamped log lines in memory under a mutex and joins them with CRLF on request; each
 * read or take works on text joined while the lock is held.
 */
#include "infra/MemoryLogAppender.h"

#include "infra/LogLine.h"
#include "infra/StrUtil.h"

void TMemoryLogAppender::Append(const std::string& text) {
  std::string line = LogTimeStamp() + "\t" + text;
  std::lock_guard<std::mutex> guard(FLock);
  FLines.push_back(std::move(line));
  if (SizeLimit <= 0) return;
  // The counter climbs to 1000 and the size check runs on the append after that, then the count
  // starts again.
  if (FAppendCount < 1000) {
    ++FAppendCount;
    return;
  }
  FAppendCount = 0;
  const std::string all = TextLocked();
  const std::size_t limit = static_cast<std::size_t>(SizeLimit);
  if (Utf8Length(all) <= limit) return;
  // With a limit of 100 and 150 characters joined, the last 94 are kept behind six dots, giving
  // 100; the whole log then becomes a single line.
  const std::size_t keep = limit > 6 ? limit - 6 : 0;
  std::string trimmed = "......";
  trimmed += Utf8Right(all, keep);
  FLines.clear();
  FLines.push_back(std::move(trimmed));
}

std::string TMemoryLogAppender::TextLocked() const {
  std::size_t size = 0;
  // Reserves room for each line plus a CRLF before joining.
  for (const auto& l : FLines) size += l.size() + 2;
  std::string out;
  out.reserve(size);
  for (std::size_t i = 0; i < FLines.size(); ++i) {
    if (i) out += "\r\n";
    out += FLines[i];
  }
  return out;
}

std::string TMemoryLogAppender::GetText() const {
  std::lock_guard<std::mutex> guard(FLock);
  return TextLocked();
}

std::string TMemoryLogAppender::Take() {
  std::lock_guard<std::mutex> guard(FLock);
  std::string text = TextLocked();
  FLines.clear();
  FAppendCount = 0;
  return text;
}

void TMemoryLogAppender::Clear() {
  std::lock_guard<std::mutex> guard(FLock);
  FLines.clear();
  FAppendCount = 0;
}

bool TMemoryLogAppender::IsEmpty() const {
  std::lock_guard<std::mutex> guard(FLock);
  return FLines.empty();
}

std::vector<std::string> TMemoryLogAppender::Lines() const {
  std::lock_guard<std::mutex> guard(FLock);
  return FLines;
}
