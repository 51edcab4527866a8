#pragma once
// A workspace file (".xtw"): one entry per line, in page order. The command
// line runs the same file as one session-file path per line.
#include <string>

class TDBConvertFormManager;

class TWorkspace {
 public:
  explicit TWorkspace(TDBConvertFormManager* manager) : FManager(manager) {}
  // Activates each page in order and writes its non-empty entries.
  void Save(const std::string& fileName);
  // Opens every non-blank line's entry in order.
  void Open(const std::string& fileName);

 private:
  TDBConvertFormManager* FManager;
};
