#include "ui/session/BatchFileLauncher.h"

#include <QMessageBox>

// Stand-in until the batch-file dialog lands.
void ShowCreateBatchFileDialog(QWidget* parent, const std::string&) {
  QMessageBox::information(parent, "Ferrolune", "Create Batch File");
}
