/*
 * Binds each present part of the N-item source and destination packages to one form.
 */
#include "ui/wizard/SourceUIPackage.h"

void TNItemSourceSetUIPackage::BindControls(QWidget* form) {
  if (FChoice) FChoice->BindControls(form);
  if (FFirst) FFirst->BindControls(form);
}

void TNItemDestSetUIPackage::BindControls(QWidget* form) {
  if (FContainer) FContainer->BindControls(form);
}
