#pragma once
// "Errors to allow" and the log file of the Summary page. It keeps the two
// controls itself (no view); a log file chosen there is created at once so
// that a name the run could not write is refused before the run.
#include <QMetaObject>
#include <string>

#include "ui/wizard/DataConvertController.h"

class QSpinBox;
class TFileNameEdit;

class TConvertMiscController : public TDataConvertController {
 public:
  ~TConvertMiscController() override;
  void InitUI() override;
  void SaveViewToOptions() override;
  void LoadOptionsToView() override;

  // The application data folder's "Ferrolune" folder + yyyymmdd.log of today.
  static std::string DefaultLogFile();
  // Creates a missing file with one empty line; false with the message to
  // show when it cannot be created. An existing file is left untouched.
  static bool CheckLogFile(const std::string& fileName, std::string& message);

 private:
  void LogFileChanged();

  QMetaObject::Connection FLogFileChange;
  QSpinBox* FErrorsToAllow = nullptr;
  TFileNameEdit* FLogFile = nullptr;
};
