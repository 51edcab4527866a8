/*
 * Builds the error window from a message, its details and an optional screenshot path, and fills a
 * report with system information, masked details and the masked debug log. When an error-report
 * URL is configured, the report is sent through Sender. With no URL, the button reads Save Report
 * and writes the report to a chosen folder. The link label and the send button both go through
 * SendReport.
 */
#include "ui/report/ExceptionReportDlg.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QDesktopServices>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>
#include <ctime>

#include "app/App.h"
#include "infra/AppFolders.h"
#include "infra/DebugHelper.h"
#include "infra/Exception.h"
#include "infra/FileUtil.h"
#include "periphery/PeripherySettings.h"
#include "periphery/ReportSaver.h"
#include "ui/common/Prompts.h"
#include "ui/widgets/CodeView.h"

std::string TExceptionReportDlg::ScreenshotPath() { return JoinPath(GetAppDataFolder(), "screenshot.jpg"); }

// Grabs the screen area under the window's frame and saves it as a JPEG at quality 70. A null
// widget or a failed save returns false.
bool TExceptionReportDlg::TakeScreenshot(QWidget* active, const std::string& path) {
  if (!active) return false;
  QPixmap shot;
  const QRect frame = active->frameGeometry();
  if (QScreen* screen = active->screen())
    shot = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
  if (shot.isNull()) shot = active->grab();  // a platform without screen capture
  return !shot.isNull() && shot.save(QString::fromStdString(path), "JPG", 70);
}

TExceptionReportDlg::TExceptionReportDlg(QWidget* parent, TPrompts& prompts, const std::string& message,
                                         const std::string& details, const std::string& screenshot)
    : QDialog(parent), FPrompts(prompts), FUrl(TPeripherySettings::ErrorReportUrl()), FScreenshot(screenshot) {
  std::string systemInfo;
  // System information comes only from a running application instance; otherwise the report gets
  // an empty string.
  if (TApp::HasInstance()) systemInfo = TApp::Instance()->GetSystemInfo();
  FReport.Fill(message, systemInfo);
  // The details are added to the info field only when they differ from the message, and they are
  // masked first.
  if (!details.empty() && details != message)
    FReport.SetField("info", FReport.Field("info") + "\r\n\r\nErrors:\r\n" + TErrorReport::MaskPasswords(details));
  Build(TErrorReport::MaskPasswords(TDebugHelper::GetDebugLog()));
  // The header shows the masked message. The details reach ShownText unmasked, and only the
  // bad-file name and the row count are taken from them.
  const QString shown = QString::fromStdString(ShownText(TErrorReport::MaskPasswords(message), details));
  FMessage->setText(shown);
  FMessage->setToolTip(shown);
}

std::string TExceptionReportDlg::ShownText(const std::string& message, const std::string& details) {
  const std::string shown = TErrorReport::ShortMessage(message);
  static const std::string kBadFile = "Please see the Bad File: ";
  const std::size_t at = details.find(kBadFile);
  // Without a bad-file line, the short message is all that is shown.
  if (at == std::string::npos) return shown;
  std::size_t end = details.find_first_of("\r\n", at);
  if (end == std::string::npos) end = details.size();
  std::string badFile = details.substr(at + kBadFile.size(), end - at - kBadFile.size());
  // The name runs to the end of its line, and a trailing full stop is dropped, so "Please see the
  // Bad File: /tmp/a.bad." yields "/tmp/a.bad".
  if (!badFile.empty() && badFile.back() == '.') badFile.pop_back();
  // One error line per rejected row, besides the line that names the bad file.
  int rows = 0;
  for (std::size_t line = 0; line < details.size();) {
    std::size_t next = details.find('\n', line);
    if (next == std::string::npos) next = details.size();
    const std::string_view text(details.data() + line, next - line);
    // Lines are split at '\n'. Each line that holds "[error]" but not the bad-file phrase counts
    // as one row.
    if (text.find("[error]") != std::string_view::npos && text.find(kBadFile) == std::string_view::npos) ++rows;
    line = next + 1;
  }
  // A run logs the first five rejections of each file, so five and more is a floor.
  constexpr int kLoggedPerFile = 5;
  std::string first = rows == 1 ? "1 row was rejected" : std::to_string(rows) + " rows were rejected";
  // For example, 7 counted lines give "At least 7 rows were rejected", while 2 give "2 rows were
  // rejected".
  if (rows >= kLoggedPerFile) first = "At least " + first;
  // Checked last, so no count is shown when a bad file is named but no error lines were found.
  if (rows == 0) first = "Rows were rejected";
  return first + "; they are in the bad file " + badFile + ".\n" + shown;
}

void TExceptionReportDlg::Build(const std::string& debugLog) {
  setObjectName("ExceptionReportDlg");
  setWindowTitle("Error Message");
  resize(394, 433);
  auto* layout = new QVBoxLayout(this);
  auto* frame = new QFrame;
  frame->setFrameShape(QFrame::StyledPanel);
  auto* frameLayout = new QVBoxLayout(frame);
  FMessage = new QLabel;
  FMessage->setObjectName("lblMessage");
  FMessage->setWordWrap(true);
  FMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Fixed at four line heights so that a long message does not push the rest of the layout; the
  // full text is in the tooltip.
  FMessage->setFixedHeight(FMessage->fontMetrics().lineSpacing() * 4);
  FMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
  frameLayout->addWidget(FMessage);
  FNotify = new QLabel("Report error and search the solution");
  FNotify->setObjectName("lblNotify");
  FNotify->setStyleSheet("color: blue; text-decoration: underline");
  FNotify->setCursor(Qt::PointingHandCursor);
  // The filter turns a left-button release on this label into SendReport.
  FNotify->installEventFilter(this);
  frameLayout->addWidget(FNotify);
  layout->addWidget(frame);

  const bool hasShot = !FScreenshot.empty();
  FIncludeScreenshot = new QCheckBox("Include &Screenshot");
  FIncludeScreenshot->setObjectName("chkScreenshot");
  FIncludeScreenshot->setChecked(hasShot);
  FIncludeScreenshot->setEnabled(hasShot);
  layout->addWidget(FIncludeScreenshot);
  FImage = new QLabel;
  FImage->setObjectName("imgScreenshot");
  FImage->setAlignment(Qt::AlignCenter);
  FImage->setCursor(Qt::PointingHandCursor);
  FImage->setMinimumHeight(120);
  FImage->installEventFilter(this);
  if (hasShot) {
    const QPixmap image(QString::fromStdString(FScreenshot));
    // Scaled to fit 360 by 120 while keeping its proportions, so a 1200x600 shot shows as 240x120.
    FImage->setPixmap(image.scaled(360, 120, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  }
  FImage->setVisible(hasShot);
  layout->addWidget(FImage, 1);

  FIncludeLog = new QCheckBox("Include &Log");
  FIncludeLog->setObjectName("chkLog");
  FIncludeLog->setChecked(true);
  layout->addWidget(FIncludeLog);
  FLog = NewCodeView(this, "", true);
  FLog->setObjectName("memLog");
  FLog->setText(QString::fromStdString(debugLog));
  FLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FLog->setWrapMode(QsciScintilla::WrapWord);
  layout->addWidget(FLog, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  FSend = new QPushButton;
  FSend->setObjectName("btnSend");
  FSend->setDefault(true);
  // Must come after FSend is created, because SetUrl sets its caption.
  SetUrl(FUrl);
  auto* close = new QPushButton("&Close");
  close->setObjectName("btnClose");
  buttons->addWidget(FSend);
  buttons->addWidget(close);
  layout->addLayout(buttons);

  connect(FIncludeScreenshot, &QCheckBox::toggled, FImage, &QWidget::setVisible);
  connect(FIncludeLog, &QCheckBox::toggled, FLog, &QWidget::setVisible);
  connect(FSend, &QPushButton::clicked, this, [this] { SendReport(); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

bool TExceptionReportDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    if (watched == FNotify) {
      SendReport();
      return true;
    }
    // A click on the thumbnail opens the saved screenshot with the desktop's default program, but
    // only when there is a screenshot.
    if (watched == FImage && !FScreenshot.empty()) {
      QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(FScreenshot)));
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TExceptionReportDlg::SetUrl(const std::string& url) {
  FUrl = url;
  FSend->setText(FUrl.empty() ? "Save Report" : "Send Report");
}

// Returns false, leaving the dialog open, only when the folder choice is cancelled. Every other
// path, a failed send or save included, ends in accept.
bool TExceptionReportDlg::SendReport() {
  std::string folder;
  if (FUrl.empty()) {
    folder = FPrompts.ChooseFolder(this, "Save Report", GetDocumentsFolder());
    if (folder.empty()) return false;
  }
  FReport.SetField("screenshot", FIncludeScreenshot->isChecked() ? FScreenshot : "");
  if (FIncludeLog->isChecked()) {
    // The log is read again at send time rather than taken from the memo, and it is cleared
    // afterwards so that the next report does not repeat it.
    FReport.SetField("log", TErrorReport::MaskPasswords(TDebugHelper::GetDebugLog()));
    TDebugHelper::ClearDebugLog();
  } else {
    FReport.SetField("log", "");
  }
  try {
    if (FUrl.empty()) {
      FSavedFile = TReportSaver::Save(folder, FReport, std::time(nullptr));
      FPrompts.Show(this, TPrompts::TKind::Information, "Error Message", "The report was saved as " + FSavedFile + ".");
    } else {
      FAnswer = Sender.Send(FUrl, FReport);
    }
  } catch (const EError& e) {
    // On failure the server answer is emptied and the error text is shown instead.
    FAnswer.clear();
    FPrompts.Show(this, TPrompts::TKind::Information, "Error Message", e.what());
  }
  accept();
  return true;
}
