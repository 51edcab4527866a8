#pragma once
// The UI of one whole session: eight part packages in fixed order (source
// area, destination area, item map, field map, preview, rows select,
// execute, misc) made by the wizard object factory for a convert type.
#include <array>
#include <memory>

#include "engine/ConvertTypeOptions.h"
#include "ui/wizard/UIPackage.h"

class TConvertUIPackage : public TUIPackage {
 public:
  enum TPart { SourceArea, DestArea, ItemMap, FieldMap, Preview, RowsSelect, Execute, Misc, PartCount };

  explicit TConvertUIPackage(const TConvertTypeOptions& type);
  // Binds every part to one form.
  void BindControls(QWidget* form) override;

  const TConvertTypeOptions& ConvertType() const { return *FType; }
  TUIPackage* Part(TPart part) const { return FParts[part].get(); }
  void SetPart(TPart part, std::unique_ptr<TUIPackage> package) { FParts[part] = std::move(package); }

 private:
  std::unique_ptr<TConvertTypeOptions> FType;
  std::array<std::unique_ptr<TUIPackage>, PartCount> FParts;
};
