/*
 * Wraps one run so the page's BeginRun is always followed by EndRun and then the item map's
 * AfterRun, on return and on an exception.
 */
#include "ui/convert/RunConversion.h"

#include "ui/wizard/ConvertDlg.h"
#include "ui/wizard/ConvertSessionViewConfiguration.h"
#include "ui/wizard/ItemMapController.h"

bool RunConversion(TConvertDlg& page, TConvertSessionViewConfiguration& configuration) {
  configuration.SaveAll();
  page.BeginRun();
  bool result = false;
  try {
    result = configuration.Run();
  } catch (...) {
    page.EndRun();
    configuration.ItemMap()->AfterRun();
    throw;
  }
  page.EndRun();
  configuration.ItemMap()->AfterRun();
  return result;
}
