#include "ui/report/ExceptionReportLauncher.h"

#include <QMessageBox>

// Stand-in until the error report window lands: the message alone.
void ShowExceptionReport(QWidget* parent, const std::string& message, const std::string&) {
  QMessageBox::critical(parent, "Ferrolune", QString::fromStdString(message));
}
