#include "ui/report/ExceptionReportLauncher.h"

#include <QApplication>
#include <QThread>

#include "infra/Exception.h"
#include "ui/report/ExceptionReportDlg.h"
#include "ui/report/WebBrowserForm.h"

void ShowExceptionReport(QWidget* parent, TPrompts& prompts, const std::string& message, const std::string& details) {
  std::string screenshot;
  try {
    const std::string path = TExceptionReportDlg::ScreenshotPath();
    if (TExceptionReportDlg::TakeScreenshot(QApplication::activeWindow(), path)) screenshot = path;
  } catch (const EError&) {
    // No application folder: no screenshot.
  }
  // Lets the window the error came from finish painting before the dialog covers it.
  QThread::msleep(300);
  TExceptionReportDlg dialog(parent, prompts, message, details, screenshot);
  dialog.exec();
  if (dialog.Answer().empty()) return;
  TWebBrowserForm browser(parent, dialog.Answer());
  browser.exec();
}
