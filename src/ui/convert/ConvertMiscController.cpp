/*
 * Keeps the Summary page's error limit and log file in step with the convert options. InitUI takes
 * the two controls from the UI package and proposes today's log file. Each new log name is checked
 * by creating the file, and SaveViewToOptions and LoadOptionsToView copy between the controls and
 * the options once InitUI has run.
 */
#include "ui/convert/ConvertMiscController.h"

#include <QSpinBox>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/ConvertMiscOptions.h"
#include "infra/AppFolders.h"
#include "infra/FileUtil.h"
#include "ui/common/Prompts.h"
#include "ui/convert/ConvertUIPackages.h"
#include "ui/wizard/FileNameEdit.h"

namespace {

// nullptr when the options are of another kind; every caller tests for it.
TConvertMiscOptions* MiscOptions(TObject* options) { return dynamic_cast<TConvertMiscOptions*>(options); }

}  // namespace

std::string TConvertMiscController::DefaultLogFile() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char name[32];
  std::strftime(name, sizeof name, "%Y%m%d.log", &local);
  // The per-user application folder is already the "Ferrolune" folder.
  return JoinPath(GetAppDataFolder(), name);
}

bool TConvertMiscController::CheckLogFile(const std::string& fileName, std::string& message) {
  // No name means no log, and an existing file is accepted without being opened.
  if (fileName.empty() || FileExists(fileName)) return true;
  std::FILE* file = std::fopen(fileName.c_str(), "wb");
  if (file && std::fputs("\r\n", file) >= 0 && std::fclose(file) == 0) return true;
  // errno is read before remove, which may overwrite it.
  const std::string reason = std::strerror(errno);
  if (file) std::remove(fileName.c_str());
  message = "Can not create log file \"" + fileName + "\": " + reason + ", please select another file.";
  return false;
}

// The lambda captures this but lives on FLogFile, so it is cut here before the controller goes
// away.
TConvertMiscController::~TConvertMiscController() { QObject::disconnect(FLogFileChange); }

void TConvertMiscController::InitUI() {
  auto* package = CastPackage<TConvertMiscUIPackage>(UIPackage());
  FErrorsToAllow = package->edtErrorsToAllow;
  FLogFile = package->edtLogFile;
  FLogFile->SetTypingAllowed(false);
  // A new session shows the options' own limit.
  if (auto* options = MiscOptions(Options())) FErrorsToAllow->setValue(options->ErrorsToAllow);
  FLogFileChange = QObject::connect(FLogFile, &TFileNameEdit::FileNameChanged, FLogFile, [this] { LogFileChanged(); });
  FLogFile->SetFileName(QString::fromStdString(DefaultLogFile()));
}

void TConvertMiscController::LogFileChanged() {
  std::string message;
  if (CheckLogFile(FLogFile->FileName().toStdString(), message)) return;
  Prompts().Inform(FLogFile->window(), message);
  // The cleared name passes CheckLogFile as empty, so the run gets no log file.
  FLogFile->SetFileName(QString());
}

void TConvertMiscController::SaveViewToOptions() {
  auto* options = MiscOptions(Options());
  // Before InitUI there are no controls to read.
  if (!options || !FLogFile) return;
  options->ErrorsToAllow = FErrorsToAllow->value();
  options->LogFile = FLogFile->FileName().toStdString();
}

void TConvertMiscController::LoadOptionsToView() {
  auto* options = MiscOptions(Options());
  if (!options || !FLogFile) return;
  FErrorsToAllow->setValue(options->ErrorsToAllow);
  FLogFile->SetFileName(QString::fromStdString(options->LogFile));
}
