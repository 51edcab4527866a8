#pragma once
// A script that replays a saved session unattended: one command line that
// starts this program with "session=" and "logfile=".
#include <string>

class TBatchOptions {
 public:
  virtual ~TBatchOptions() = default;

  std::string OptionName = "session";
  std::string SessionFile;
  std::string LogFile;
  std::string BatchFile;
  std::string Message;                        // why the last Validate failed
  std::string Executable = ExecutablePath();  // the program the script starts

  virtual bool Validate();
  // Writes the script (replacing any file there) and makes it executable;
  // throws EInOutError when it cannot be written.
  virtual void CreateFiles();

  // Why the path cannot go into a script line or a session file: a line
  // break, or characters the system code page lacks (the script would name
  // another file); empty when it can.
  static std::string PathProblem(const std::string& path);

  // The script's one line, every path single-quoted for the shell.
  std::string BatchLine() const;
  // The path of the running executable.
  static std::string ExecutablePath();
  // 'text' with every ' written as '\'' so no character can change the command.
  static std::string ShellQuote(const std::string& text);
};
