#include "ui/viewer/FileViewerLauncher.h"

#include <QMessageBox>

// Stand-in until the file viewer lands.
void ShowFileViewer(QWidget* parent, const std::string& fileName) {
  QMessageBox::information(parent, "Ferrolune", QString::fromStdString(fileName));
}
