#include "infra/DebugHelper.h"

#include <set>

#include "infra/Log.h"
#include "infra/MemoryLogAppender.h"

namespace {

struct TDebugLog {
  TMemoryLogAppender appender{512 * 1024, llDebug};
  std::set<std::string> done;
};

TDebugLog& DebugLog() {
  static TDebugLog log;
  return log;
}

// The logger registry attaches the debug log to the global logger when it is
// created; creating the registry here makes that happen at start-up.
[[maybe_unused]] const bool kCreatedAtStart = (TLog::GetLogger(), true);

}  // namespace

TMemoryLogAppender* TDebugHelper::Appender() { return &DebugLog().appender; }
std::string TDebugHelper::GetDebugLog() { return DebugLog().appender.GetText(); }
void TDebugHelper::ClearDebugLog() {
  DebugLog().appender.Clear();
  DebugLog().done.clear();
}
void TDebugHelper::MarkDone(const std::string& key) { DebugLog().done.insert(key); }
bool TDebugHelper::IsDone(const std::string& key) { return DebugLog().done.count(key) > 0; }
