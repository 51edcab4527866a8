/*
 * Builds the error texts raised by FindControl and CastPackage.
 */
#include "ui/wizard/UIPackage.h"

std::string MissingControlText(const std::string& name, const QWidget* form) {
  // A null form leaves the form name empty in the message.
  std::string formName = form ? form->objectName().toStdString() : std::string();
  return "Can not find '" + name + "' in '" + formName + "'";
}

std::string PackageCastErrorText(const std::string& base, const std::string& expected, const std::string& real) {
  return "Cast Error: " + base + " to " + expected + ", Real type: " + real;
}
