/*
 * Keeps a copy of the convert type and binds each non-empty part to one form.
 */
#include "ui/wizard/ConvertUIPackage.h"

TConvertUIPackage::TConvertUIPackage(const TConvertTypeOptions& type) : FType(type.Copy()) {}

void TConvertUIPackage::BindControls(QWidget* form) {
  for (auto& part : FParts)
    if (part) part->BindControls(form);
}
