/*
 * Checks, quotes and writes the one-line replay script. Validate is meant to pass before
 * CreateFiles: it rejects empty names first, then asks PathProblem about each path, keeping the
 * first problem found in Message.
 */
#include "app/BatchOptions.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include "infra/CodePage.h"
#include "infra/Exception.h"
#include "infra/FileUtil.h"

bool TBatchOptions::Validate() {
  if (SessionFile.empty()) {
    Message = "Please enter sessoin file name.";
  } else if (LogFile.empty()) {
    Message = "Please enter log file name.";
  } else if (BatchFile.empty()) {
    Message = "Please enter batch file name.";
  } else if (!(Message = PathProblem(SessionFile)).empty() || !(Message = PathProblem(LogFile)).empty() ||
             !(Message = PathProblem(BatchFile)).empty() || !(Message = PathProblem(Executable)).empty()) {
    return false;
  } else {
    Message.clear();
    return true;
  }
  return false;
}

std::string TBatchOptions::PathProblem(const std::string& path) {
  std::string shown;
  bool lineBreak = false;
  for (char c : path) {
    if (c == '\n' || c == '\r' || c == '\0') {
      lineBreak = true;
      // Each break is spelled out in the message, so "a", LF, "b" is shown as a\nb.
      shown += c == '\n' ? "\\n" : c == '\r' ? "\\r" : "\\0";
    } else {
      shown += c;
    }
  }
  if (lineBreak)
    return "The path \"" + shown +
           "\" holds a line break, which a script line and a session file cannot keep. Please choose "
           "another name.";
  // A round trip through the system code page changes the text exactly when a character cannot be
  // written there; UTF-8 systems skip the check.
  if (!SystemCodePageIsUtf8() && AnsiToUtf8(Utf8ToAnsi(path)) != path)
    return "The path \"" + path + "\" has characters that the code page " + SystemCodePageName() +
           " cannot write, so the script would name another file. Please choose another name.";
  return {};
}

std::string TBatchOptions::ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  return quoted + "'";
}

std::string TBatchOptions::ExecutablePath() {
  char buffer[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string("ferrolune");
}

std::string TBatchOptions::BatchLine() const {
  return ShellQuote(Executable) + "  " + OptionName + "=" + ShellQuote(SessionFile) + " logfile=" + ShellQuote(LogFile);
}

void TBatchOptions::CreateFiles() {
  // A shell reads LF line ends only; a CR would end up inside the last path.
  WriteStringToFile(BatchFile, Utf8ToAnsi(BatchLine()) + "\n");
  // The script is already written when chmod fails, so the file stays behind after the throw.
  if (chmod(BatchFile.c_str(), 0755) != 0) throw EInOutError("Cannot make \"" + BatchFile + "\" executable");
}
