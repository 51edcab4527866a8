#pragma once
#include <string>

class TMemoryLogAppender;

// The debug memory log: every message sent to the global logger, kept
// within 512 KiB of text, plus a set of "done once" keys that lives as
// long as the log's content.
class TDebugHelper {
 public:
  static std::string GetDebugLog();
  static void ClearDebugLog();
  static void MarkDone(const std::string& key);
  static bool IsDone(const std::string& key);
  static TMemoryLogAppender* Appender();
};
