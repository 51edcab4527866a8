#pragma once
// Whether a session differs from its file, and the name rules of the
// "Save Session" dialog.
#include <string>

class TTaskSession;

class TSessionSaver {
 public:
  explicit TSessionSaver(TTaskSession* session) : FSession(session) {}

  // No file yet, or a fresh load of the file does not equal the session.
  bool IsModified();
  bool MakeBatchFile() const { return FMakeBatchFile; }
  void SetMakeBatchFile(bool on) { FMakeBatchFile = on; }

  // Checks a name typed into the dialog. On success path is the final path;
  // otherwise error holds the message to show.
  static bool ResolveFileName(const std::string& name, const std::string& defaultExt, std::string& path,
                              std::string& error);

 private:
  TTaskSession* FSession;
  bool FMakeBatchFile = false;
};
