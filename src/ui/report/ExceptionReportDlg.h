#pragma once
// "Error Message": the error in short form with the screenshot and the debug
// log, sent to the report service (or, without its address, saved for a bug report).
#include <QDialog>
#include <functional>
#include <string>

#include "periphery/ErrorReport.h"
#include "periphery/ReportSender.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QsciScintilla;
class TPrompts;

class TExceptionReportDlg : public QDialog {
  Q_OBJECT
 public:
  // screenshot: the file taken of the active window, "" when there is none.
  TExceptionReportDlg(QWidget* parent, TPrompts& prompts, const std::string& message, const std::string& details,
                      const std::string& screenshot);

  // What the dialog uses to talk to the service; tests hand in their own.
  TReportSender Sender;
  // [ErrorReport] Url at opening; without one the default button saves the report.
  void SetUrl(const std::string& url);
  const std::string& Url() const { return FUrl; }

  // The default button (and the link label): send or save, then close;
  // false when the window stays open (no folder chosen).
  bool SendReport();
  // The service's answer; empty when nothing was sent or sending failed.
  const std::string& Answer() const { return FAnswer; }
  const TErrorReport& Report() const { return FReport; }
  // The file the last saved report went to.
  const std::string& SavedFile() const { return FSavedFile; }

  // Copies the screen area of the window into a JPEG of quality 70;
  // false (and no file) without a window.
  static bool TakeScreenshot(QWidget* active, const std::string& path);
  // "screenshot.jpg" in the application data folder.
  static std::string ScreenshotPath();
  // The window's first lines: a run's rejected rows are counted and their bad
  // file named before the message, so that they do not read like a crash.
  static std::string ShownText(const std::string& message, const std::string& details);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build(const std::string& debugLog);

  TPrompts& FPrompts;
  std::string FUrl;
  TErrorReport FReport;
  std::string FScreenshot;
  std::string FAnswer;
  std::string FSavedFile;
  QLabel* FMessage = nullptr;
  QLabel* FNotify = nullptr;
  QCheckBox* FIncludeScreenshot = nullptr;
  QLabel* FImage = nullptr;
  QCheckBox* FIncludeLog = nullptr;
  QsciScintilla* FLog = nullptr;
  QPushButton* FSend = nullptr;
};
