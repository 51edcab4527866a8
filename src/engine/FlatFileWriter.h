#pragma once
// Opens, encodes and closes the target file. An existing file is kept as
// path + ".bak"; missing folders are created.
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/FileWriter.h"

class TFlatFileWriter : public TFileWriter {
 public:
  ~TFlatFileWriter() override;
  void OpenFile();
  // Encodes text by the writer's encoding and appends it; no line end added.
  void WriteText(std::string_view text);
  void AfterWork() override { CloseFile(); }
  void CloseFile();
  // Hands buffered text to the system now, so that a full disk shows here.
  void Flush();
  bool IsOpen() const { return FFile != nullptr; }

  // Byte-order mark and text bytes of an encoding name.
  static std::string ByteOrderMark(const std::string& encoding);
  static std::string EncodeText(const std::string& encoding, std::string_view utf8);

 private:
  std::FILE* FFile = nullptr;
  int FKind = 0;  // resolved encoding kind
  std::string FBuffer;
};
