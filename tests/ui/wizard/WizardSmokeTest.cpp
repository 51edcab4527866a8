/*
 * Builds a file 1-to-1 wizard and an N-to-1 wizard, and checks that they have at least one and at
 * least two pages.
 */
#include "ui/wizard/1To1Wizard.h"
#include "ui/wizard/NTo1Wizard.h"
#include "ui/wizard/WizardTestSupport.h"

TEST_F(TWizardTest, Builds) {
  TConvertTypeOptions type("JsonToTable");
  type.SourceStoreType = "File";
  T1To1Wizard w(type);
  EXPECT_GE(w.Pages().size(), 1u);
  TNTo1Wizard n(TConvertTypeOptions("JsonSetToTable"));
  EXPECT_GE(n.Pages().size(), 2u);
}
