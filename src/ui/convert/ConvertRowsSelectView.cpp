#include "ui/convert/ConvertRowsSelectView.h"

#include <QComboBox>
#include <QLabel>
#include <QSpinBox>

#include "engine/ConvertRowsSelectOptions.h"
#include "infra/StrUtil.h"
#include "ui/convert/ConvertUIPackages.h"

// Builds the "Convert Rows" view over the package's combo, two spin boxes and skip label, and
// registers each editor for change events. It starts at "All" with the partial fields hidden,
// inside a quiet scope so the setup does not report a change. The signals are connected only after
// that setup. A combo change shows the partial fields for any item after the first and reports the
// change; a spin box change just reports itself. SaveToOptions and LoadFromOptions copy values
// between these controls and TConvertRowsSelectOptions.
TConvertRowsSelectView::TConvertRowsSelectView(TPrompts& prompts, TConvertRowsSelectUIPackage& package)
    : TDataConvertView(prompts),
      FMode(package.cbbConvertRows),
      FRows(package.edtConvertRows),
      FSkipRows(package.edtSkipRows),
      FSkipLabel(package.lblSkipRows) {
  RegisterEvent(FMode, "OnChange");
  RegisterEvent(FRows, "OnChange");
  RegisterEvent(FSkipRows, "OnChange");
  {
    TEventsDisabledScope quiet(this);
    FMode->setCurrentIndex(FMode->findText("All"));
    ShowPart(false);
  }
  connect(FMode, &QComboBox::currentIndexChanged, this, &TConvertRowsSelectView::ModeChanged);
  connect(FRows, &QSpinBox::valueChanged, this, [this] { DoChange(FRows); });
  connect(FSkipRows, &QSpinBox::valueChanged, this, [this] { DoChange(FSkipRows); });
}

void TConvertRowsSelectView::ShowPart(bool part) {
  FRows->setVisible(part);
  FSkipRows->setVisible(part);
  FSkipLabel->setVisible(part);
}

void TConvertRowsSelectView::ModeChanged() {
  // Index 0 is the first item; every later item counts as a partial mode that needs the counts.
  ShowPart(FMode->currentIndex() > 0);
  DoChange(FMode);
}

void TConvertRowsSelectView::SaveToOptions(TConvertRowsSelectOptions& options) const {
  const std::string mode = FMode->currentText().toStdString();
  // A stored text that already means all rows (the files' usual "") stays,
  // so an unchanged session does not read as changed.
  if (mode != "All" || options.IsPart()) options.LoadRowsType = mode;
  // Under "All" the row count is stored as 0 whatever the hidden spin box holds. Skip rows is
  // always copied.
  options.LoadRows = mode != "All" ? FRows->value() : 0;
  options.SkipRows = FSkipRows->value();
}

void TConvertRowsSelectView::LoadFromOptions(const TConvertRowsSelectOptions& options) {
  TEventsDisabledScope quiet(this);
  const int index = FMode->findText(QString::fromStdString(options.LoadRowsType));
  // findText gives -1 for a stored text with no matching item. In that case the combo and the
  // shown fields stay as they were, and only the counts are loaded.
  if (index >= 0) {
    FMode->setCurrentIndex(index);
    // Visibility follows the stored text compared with "part" in lower case, so "Part" and "PART"
    // both show the fields.
    ShowPart(LowerCase(options.LoadRowsType) == "part");
  }
  FRows->setValue(options.LoadRows);
  FSkipRows->setValue(options.SkipRows);
}
