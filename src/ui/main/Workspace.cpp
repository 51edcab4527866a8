/*
 * Saves the manager's pages as text entries, one per line, and reopens them in order through the
 * manager's page activation and entry methods.
 */
#include "ui/main/Workspace.h"

#include <fstream>

#include "infra/Exception.h"
#include "infra/StrUtil.h"
#include "ui/main/DBConvertFormManager.h"

void TWorkspace::Save(const std::string& fileName) {
  std::string text;
  for (int i = 0; i < FManager->PageCount(); ++i) {
    // Each page is activated before its entry is read, so the last page is left active.
    FManager->ActivatePage(i);
    const std::string entry = FManager->CurrentPageEntry();
    if (!entry.empty()) text += entry + "\r\n";
  }
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw EError("Cannot write workspace file " + fileName);
}

void TWorkspace::Open(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw EError("Cannot open workspace file " + fileName);
  for (std::string line; std::getline(in, line);) {
    // getline splits at '\n' only. Each entry is trimmed, and blank lines are skipped.
    const std::string entry(Trim(line));
    if (!entry.empty()) FManager->OpenEntry(entry);
  }
}
