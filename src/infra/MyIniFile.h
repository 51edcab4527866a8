#pragma once
#include "infra/IniFile.h"

// Reader for session and option files: values of up to 307200 characters.
class TMyIniFile : public TIniFile {
 public:
  static constexpr std::size_t kMaxValueLength = 307200;
  using TIniFile::TIniFile;
  std::size_t MaxValueLength() const override { return kMaxValueLength; }
};
