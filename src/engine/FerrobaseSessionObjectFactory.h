#pragma once
// The session object factory of this program: JSON sources into tables.
#include "engine/ConvertSessionObjectFactory.h"

class TFerrobaseSessionObjectFactory : public TConvertSessionObjectFactory {
 public:
  TFerrobaseSessionObjectFactory();

  void RegisterExtensions() override;
  void RegisterSessionFileSettings() override;
  void RegisterClasses() override;
};
