/*
 * Keeps named loggers in a process-wide list created on first use, with the Global logger and the
 * debug memory appender set up before any lookup. Each logger is owned by a unique_ptr and never
 * removed, so a returned pointer stays valid while the list grows.
 */
#include "infra/Log.h"

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "infra/DebugHelper.h"
#include "infra/MemoryLogAppender.h"
#include "infra/StrUtil.h"

namespace {

struct TLoggerRegistry {
  std::mutex lock;
  std::vector<std::pair<std::string, std::unique_ptr<TLogger>>> loggers;
  // The debug memory log listens to the global logger from the start.
  TLoggerRegistry() {
    loggers.emplace_back("Global", std::make_unique<TLogger>());
    loggers.back().second->AddAppender(TDebugHelper::Appender());
  }
};

TLoggerRegistry& Registry() {
  static TLoggerRegistry registry;
  return registry;
}

TLogger* Find(TLoggerRegistry& r, std::string_view name) {
  for (auto& [n, logger] : r.loggers)
    if (SameText(n, name)) return logger.get();
  return nullptr;
}

}  // namespace

TLogger* TLog::GetLogger(std::string_view name) {
  TLoggerRegistry& r = Registry();
  std::lock_guard<std::mutex> guard(r.lock);
  // Names match without regard to case; the first spelling asked for is the one stored.
  if (TLogger* logger = Find(r, name)) return logger;
  r.loggers.emplace_back(std::string(name), std::make_unique<TLogger>());
  return r.loggers.back().second.get();
}
