#include "infra/MemoryLogAppender.h"

#include "infra/LogLine.h"
#include "infra/StrUtil.h"

void TMemoryLogAppender::Append(const std::string& text) {
  Lines.push_back(LogTimeStamp() + "\t" + text);
  if (SizeLimit <= 0) return;
  if (AppendCount < 1000) {
    ++AppendCount;
    return;
  }
  AppendCount = 0;
  const std::string all = GetText();
  const std::size_t limit = static_cast<std::size_t>(SizeLimit);
  if (Utf8Length(all) <= limit) return;
  const std::size_t keep = limit > 6 ? limit - 6 : 0;
  std::string trimmed = "......";
  trimmed += Utf8Right(all, keep);
  Lines.clear();
  Lines.push_back(std::move(trimmed));
}

std::string TMemoryLogAppender::GetText() const {
  std::size_t size = 0;
  for (const auto& l : Lines) size += l.size() + 2;
  std::string out;
  out.reserve(size);
  for (std::size_t i = 0; i < Lines.size(); ++i) {
    if (i) out += "\r\n";
    out += Lines[i];
  }
  return out;
}

void TMemoryLogAppender::Clear() {
  Lines.clear();
  AppendCount = 0;
}
