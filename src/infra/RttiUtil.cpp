/*
 * Keeps one process-wide table, guarded by a mutex, that maps qualified class names to factories.
 * RegisterClass fills the table, and CreateObject looks a name up and calls its factory. The
 * header's Create template casts the result, and builds its error text from ClassNameOf and
 * CastErrorText. NormalizeDBKind and KindClassName turn a database kind and a role into such a
 * qualified name.
 */
#include "infra/RttiUtil.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <mutex>

#include "infra/Log.h"
#include "infra/StrUtil.h"

namespace {
struct TClassTable {
  std::mutex lock;
  std::map<std::string, TRttiUtil::TFactory> classes;
};
// A function-local static is built on first use, so TClassRegistrar objects in other translation
// units can register during static initialisation whatever their order.
TClassTable& Classes() {
  static TClassTable table;
  return table;
}
}  // namespace

void TRttiUtil::RegisterClass(const std::string& qualifiedName, TFactory factory) {
  TClassTable& t = Classes();
  std::lock_guard<std::mutex> guard(t.lock);
  // Registering a name twice replaces the earlier factory.
  t.classes[qualifiedName] = std::move(factory);
}

bool TRttiUtil::IsRegistered(const std::string& qualifiedName) {
  TClassTable& t = Classes();
  std::lock_guard<std::mutex> guard(t.lock);
  return t.classes.count(qualifiedName) > 0;
}

std::unique_ptr<TObject> TRttiUtil::CreateObject(const std::string& qualifiedName) {
  TFactory factory;
  {
    TClassTable& t = Classes();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.classes.find(qualifiedName);
    // The factory is copied out and called after the lock is released, so a factory that itself
    // creates or registers classes does not lock the non-recursive mutex twice.
    if (it != t.classes.end()) factory = it->second;
  }
  if (!factory) {
    const std::string message = "Can not find class type: " + qualifiedName;
    TLog::GetLogger()->Error(message);
    throw EError(message);
  }
  return factory();
}

std::string TRttiUtil::ClassNameOf(const std::type_info& type) {
  int status = 0;
  // The demangled buffer comes from malloc and is null on failure (status not 0); then the mangled
  // name is used, and free(nullptr) does nothing.
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = (status == 0 && demangled) ? demangled : type.name();
  std::free(demangled);
  return name;
}

std::string TRttiUtil::CastErrorText(const std::string& expected, const std::string& real) {
  return "Cast Error: TObject to " + expected + ", Real type: " + real;
}

std::string NormalizeDBKind(std::string_view kind) {
  // The first entry, in table order, whose text occurs anywhere in kind wins, case-insensitively.
  static const std::pair<const char*, const char*> kKinds[] = {
      {"postgres", "Postgres"}, {"sql server", "MsSql"}, {"mysql", "Mysql"}, {"sqlite", "Sqlite"}, {"dbf", "DBF"}};
  for (const auto& [sub, name] : kKinds)
    if (ContainsText(kind, sub)) return name;
  return std::string(kind);
}

// Example: kind "PostgreSQL" and role "Reader" give "UPostgresReader.TPostgresReader".
std::string KindClassName(std::string_view kind, std::string_view role) {
  const std::string k = NormalizeDBKind(kind);
  std::string name = "U" + k;
  name += role;
  name += ".T" + k;
  name += role;
  return name;
}
