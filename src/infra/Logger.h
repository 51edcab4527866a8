#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "infra/LogAppender.h"

// A named logger; it lists appenders but never owns them. Any thread may
// log, and add or remove appenders, at any time.
class TLogger {
 public:
  void AddAppender(TLogAppender* appender);
  void RemoveAppender(TLogAppender* appender);
  void Debug(const std::string& message) { Log(llDebug, message); }
  void Info(const std::string& message) { Log(llInfo, message); }
  void Error(const std::string& message) { Log(llError, message); }
  void Log(int level, const std::string& message);

  static const char* LevelPrefix(int level);
  std::vector<TLogAppender*> Appenders() const;

 private:
  // Recursive: an appender may itself log.
  mutable std::recursive_mutex FLock;
  std::vector<TLogAppender*> FAppenders;
};
