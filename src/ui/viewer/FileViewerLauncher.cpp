/*
 * Shows a file in a modal viewer; the call returns once the dialog closes.
 */
#include "ui/viewer/FileViewerLauncher.h"

#include "ui/viewer/FileViewerForm.h"

void ShowFileViewer(QWidget* parent, const std::string& fileName) {
  TFileViewerForm form(fileName, parent);
  form.exec();
}
