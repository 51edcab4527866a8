#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "infra/Exception.h"
#include "infra/Object.h"

// Creation by qualified name ("UUnit.TClass"), replacing run-time type lookup.
class TRttiUtil {
 public:
  using TFactory = std::function<std::unique_ptr<TObject>()>;

  static void RegisterClass(const std::string& qualifiedName, TFactory factory);
  template <class T>
  static void RegisterClass(const std::string& qualifiedName) {
    RegisterClass(qualifiedName, [] { return std::unique_ptr<TObject>(new T()); });
  }
  static bool IsRegistered(const std::string& qualifiedName);
  // Logs and throws "Can not find class type: <name>" when unknown.
  static std::unique_ptr<TObject> CreateObject(const std::string& qualifiedName);
  // Throws "Cast Error: TObject to <T>, Real type: <class>" on a wrong type.
  template <class T>
  static std::unique_ptr<T> Create(const std::string& qualifiedName) {
    std::unique_ptr<TObject> obj = CreateObject(qualifiedName);
    if (T* typed = dynamic_cast<T*>(obj.get())) {
      obj.release();
      return std::unique_ptr<T>(typed);
    }
    const TObject& created = *obj;
    throw EError(CastErrorText(ClassNameOf(typeid(T)), ClassNameOf(typeid(created))));
  }

  static std::string ClassNameOf(const std::type_info& type);
  static std::string CastErrorText(const std::string& expected, const std::string& real);
};

// Registers a class at load time from a .cpp that is linked in anyway.
struct TClassRegistrar {
  TClassRegistrar(const std::string& qualifiedName, TRttiUtil::TFactory factory) {
    TRttiUtil::RegisterClass(qualifiedName, std::move(factory));
  }
};

// Kind normalisation by substring, case-insensitive: "postgres" -> "Postgres",
// "sql server" -> "MsSql", "mysql" -> "Mysql", "sqlite" -> "Sqlite",
// "dbf" -> "DBF"; anything else unchanged.
std::string NormalizeDBKind(std::string_view kind);
// "U" + kind + role + ".T" + kind + role with the kind normalised.
std::string KindClassName(std::string_view kind, std::string_view role);
