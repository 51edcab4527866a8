/*
 * Checks the class registry that builds objects from a qualified name. A registered class is
 * created and cast to the requested base; an unknown name raises EError and also writes the error
 * through the global logger into the debug log; and a class that does not derive from the
 * requested base raises a cast error naming its real type. NormalizeDBKind maps spellings of a
 * database kind to one name, and KindClassName builds a registry name from a kind and a role.
 */
#include <gtest/gtest.h>

#include "infra/DebugHelper.h"
#include "infra/Exception.h"
#include "infra/Log.h"
#include "infra/RttiUtil.h"

class TRttiBase : public TObject {};
class TRttiThing : public TRttiBase {};
class TRttiOther : public TObject {};

namespace {

TEST(RttiUtil, CreatesRegisteredClassesAndReportsFailures) {
  TRttiUtil::RegisterClass<TRttiThing>("URttiThing.TRttiThing");
  TRttiUtil::RegisterClass<TRttiOther>("URttiOther.TRttiOther");
  EXPECT_TRUE(TRttiUtil::IsRegistered("URttiThing.TRttiThing"));
  auto thing = TRttiUtil::Create<TRttiBase>("URttiThing.TRttiThing");
  EXPECT_NE(dynamic_cast<TRttiThing*>(thing.get()), nullptr);

  TDebugHelper::ClearDebugLog();
  try {
    TRttiUtil::CreateObject("UNone.TNone");
    FAIL();
  } catch (const EError& e) {
    EXPECT_STREQ(e.what(), "Can not find class type: UNone.TNone");
  }
  EXPECT_NE(TDebugHelper::GetDebugLog().find("[error]\tCan not find class type: UNone.TNone"), std::string::npos);

  try {
    TRttiUtil::Create<TRttiBase>("URttiOther.TRttiOther");
    FAIL();
  } catch (const EError& e) {
    EXPECT_STREQ(e.what(), "Cast Error: TObject to TRttiBase, Real type: TRttiOther");
  }
}

TEST(RttiUtil, KindNormalisation) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"sqlite", "Sqlite"}, {"SQLite3", "Sqlite"}, {"PostgreSQL", "Postgres"}, {"Microsoft SQL Server", "MsSql"},
      {"MySQL", "Mysql"},   {"dbf", "DBF"},        {"Oracle", "Oracle"},       {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(NormalizeDBKind(c.in), c.out) << c.in;
  EXPECT_EQ(KindClassName("sqlite", "Writer"), "USqliteWriter.TSqliteWriter");
}

}  // namespace
