/*
 * Decides through the session UI whether a changed session should be saved, and runs the save
 * dialog. With no UI set, both calls answer false without asking.
 */
#include "engine/SessionManager.h"

#include "engine/SessionSaver.h"
#include "engine/TaskSession.h"
#include "infra/FileUtil.h"

bool TSessionManager::AskToSave(TTaskSession& session) {
  if (session.IsEmpty()) return false;
  if (!TSessionSaver(&session).IsModified()) return false;
  if (!FUI) return false;
  std::string what = session.FilePath.empty() ? session.Describe() : session.FilePath;
  return FUI->Confirm("Save changed session now?\r\n" + what);
}

bool TSessionManager::SaveAs(TTaskSession& session) {
  if (!FUI) return false;
  std::string path = session.FilePath;
  bool makeBatch = false;
  if (!FUI->ShowSaveDialog(session, path, makeBatch)) return false;
  session.SaveToFile(path);
  // Success is judged by the file being present afterwards. The batch dialog opens only for such a
  // file, and only when the dialog was accepted with the batch choice.
  bool exists = FileExists(path);
  if (exists && makeBatch) FUI->ShowBatchDialog(path);
  return exists;
}
