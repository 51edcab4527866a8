// Any bytes: the first line gives extra command-line arguments (blank
// separated), the rest is a workspace file. The processor checks the
// arguments and runs the workspace without a database or session classes,
// so each listed file is only looked at. Failures must be logged errors.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzHome.h"
#include "app/DBConvertCmdLineProcessor.h"
#include "app/TextFileLoader.h"
#include "infra/Exception.h"
#include "infra/StrUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string dir = FuzzFolder("workspace");
  static const std::string path = dir + "/in.xtw";
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t eol = input.find('\n');
  const std::string first = input.substr(0, std::min<std::size_t>(eol, 256));
  const std::string rest = eol == std::string::npos ? std::string() : input.substr(eol + 1);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << rest;

  try {
    (void)LoadTextLines(path);
  } catch (const EError&) {
  }
  std::vector<std::string> arguments{"workspace=" + path};
  for (const std::string& a : SplitString(first, ' ')) {
    // Nothing may write a log file, or run a script, outside the folder.
    if (a.empty() || ContainsText(a, "logfile") || ContainsText(a, "sql")) continue;
    arguments.push_back(a);
  }
  TDBConvertCmdLineProcessor processor;
  processor.Execute(arguments);
  const int status = processor.ExitStatus();
  if (status != 0 && status != 1 && status != 2) __builtin_trap();
  return 0;
}
