/*
 * Holds a list of appender pointers under one recursive lock and hands each message to every
 * appender whose minimum level it reaches, with the level tag in front.
 */
#include "infra/Logger.h"

#include <algorithm>

void TLogger::AddAppender(TLogAppender* appender) {
  std::lock_guard<std::recursive_mutex> guard(FLock);
  FAppenders.push_back(appender);
}

std::vector<TLogAppender*> TLogger::Appenders() const {
  std::lock_guard<std::recursive_mutex> guard(FLock);
  return FAppenders;
}

void TLogger::RemoveAppender(TLogAppender* appender) {
  std::lock_guard<std::recursive_mutex> guard(FLock);
  // Removes every copy of the pointer when it was added more than once.
  FAppenders.erase(std::remove(FAppenders.begin(), FAppenders.end(), appender), FAppenders.end());
}

const char* TLogger::LevelPrefix(int level) {
  switch (level) {
    case llInfo:
      return "[info]\t";
    case llWarn:
      return "[warn]\t";
    case llError:
      return "[error]\t";
    case llFatal:
      return "[fatal]\t";
    // Any level outside llInfo to llFatal, llDebug included, gets the debug tag.
    default:
      return "[debug]\t";
  }
}

void TLogger::Log(int level, const std::string& message) {
  std::string line;
  // Held while appending: an appender removed by another thread is not
  // used after RemoveAppender returns.
  std::lock_guard<std::recursive_mutex> guard(FLock);
  for (TLogAppender* appender : FAppenders) {
    if (level < appender->Level) continue;
    // The prefixed line is built once, and only when some appender takes the level.
    if (line.empty()) line = std::string(LevelPrefix(level)) + message;
    appender->Append(line);
  }
}
