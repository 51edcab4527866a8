#include <gtest/gtest.h>

#include <string>

#include "infra/Exception.h"
#include "sqlite/DefinedValuesParser.h"

namespace {

TEST(DefinedValuesParser, FillsDefinedReferencesAndKeepsTheRest) {
  struct TCase {
    const char* Script;
    const char* Expected;
  };
  const TCase cases[] = {
      {"DEFINE n = 5\nselect &&n", "DEFINE n = 5\nselect 5"},
      {"select &&n", "select &&n"},  // no definition: nothing changes
      {"DEFINE city=\"New York\" t = orders\nselect '&&city' from &&t where &&other",
       "DEFINE city=\"New York\" t = orders\nselect 'New York' from orders where &&other"},
      {"DEFINE A=1\r\nselect &&a, &&&a", "DEFINE A=1\r\nselect 1, &1"},  // names in any case
      {"DEFINE x\nselect &&x", "DEFINE x\nselect &&x"},                  // a token without "=" defines nothing
      {"DEFINE e=\nselect [&&e]", "DEFINE e=\nselect []"},
  };
  for (const TCase& c : cases) {
    TDefinedValuesParser parser;
    EXPECT_EQ(parser.Apply(c.Script), c.Expected) << c.Script;
  }
}

// Values that hold their own reference double the text with every use.
TEST(DefinedValuesParser, RunawaySubstitutionIsRefused) {
  std::string script = "DEFINE a=&&a&&a\n";
  for (int i = 0; i < 40; ++i) script += "&&a ";
  TDefinedValuesParser parser(1 << 20);
  EXPECT_THROW(parser.Apply(script), EError);
}

}  // namespace
