#include "ui/WindowApp.h"

#include <QApplication>
#include <QIcon>
#include <QMainWindow>
#include <QThread>
#include <QTimer>
#include <clocale>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/StartMode.h"
#include "infra/ExceptionStat.h"
#include "infra/Log.h"
#include "ui/WindowPrompts.h"
#include "ui/main/MainForm.h"
#include "ui/report/ExceptionReportLauncher.h"
#include "ui/widgets/AppIcons.h"

namespace {

// What the application itself shows: the error report window of its handler.
TWindowPrompts gApplicationPrompts;

// Exceptions must not cross Qt's event loop; they go to the application's handler.
class TFerroluneApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
      ReportWindowException(e.what());
    } catch (...) {
      ReportWindowException("Unknown exception");
    }
    return false;
  }
};

}  // namespace

void ReportWindowException(const std::string& message) {
  if (!TApp::HasInstance() || !TApp::Instance()->GUIMode()) {
    TApp::HandleException(message);
    return;
  }
  TLog::GetLogger()->Error(message);
  ShowExceptionReport(QApplication::activeWindow(), gApplicationPrompts, message, TExceptionStat::TakeErrors());
}

int TWindowApplication::Run(int argc, char** argv) { return RunWindowApplication(argc, argv); }

void TWindowApplication::ShowErrorReport(const std::string& title, const std::string& text) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) {
    // Start-up failed before the window application ran. Without a display Qt
    // would abort; the message is on standard error already.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) return;
    int argc = 1;
    char name[] = "ferrolune";
    char* argv[] = {name, nullptr};
    QApplication startup(argc, argv);
    ConfigureWindowApplication();
    ShowExceptionReport(nullptr, gApplicationPrompts, title, text);
    return;
  }
  if (QThread::currentThread() != app->thread()) {
    // A run on a worker: the window's thread shows the report while the worker waits.
    QMetaObject::invokeMethod(
        app, [this, title, text] { ShowErrorReport(title, text); }, Qt::BlockingQueuedConnection);
    return;
  }
  // The error handler's title is the application's name: the message is then
  // its last error line, without the level prefix.
  if (TApp::HasInstance() && title == TApp::Instance()->ApplicationName()) {
    const std::size_t lastLine = text.rfind('\n');
    std::string message = lastLine == std::string::npos ? text : text.substr(lastLine + 1);
    if (message.rfind("[error]\t", 0) == 0) message.erase(0, 8);
    ShowExceptionReport(QApplication::activeWindow(), gApplicationPrompts, message, text);
  } else {
    ShowExceptionReport(QApplication::activeWindow(), gApplicationPrompts, title, text);
  }
}

void TEventLoopProgressSink::Progress(std::int64_t, std::int64_t) { QCoreApplication::processEvents(); }

void ConfigureWindowApplication() {
  // Qt adopts the user's locale; numbers in files and SQL keep the C form.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName("Ferrolune");
  // No display name: the desktop would add it to captions that name the
  // program already ("Logon - Ferrolune").
  // Desktops match the window to its menu entry (and icon) by this name.
  QGuiApplication::setDesktopFileName("io.github.orvanto.Ferrolune");
  // The installed theme's drawing, else the same drawing built in.
  QApplication::setWindowIcon(QIcon::fromTheme("io.github.orvanto.Ferrolune", AppIcon()));
}

int RunWindowApplication(int argc, char** argv) {
  TFerroluneApplication app(argc, argv);
  ConfigureWindowApplication();
  // What is left once Qt took its own options.
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  int status = 0;
  {
    // Everything the window opens speaks to the user through these.
    TWindowPrompts prompts;
    std::unique_ptr<TMainForm> window = NewMainForm(prompts);
    if (StartModeOf(arguments) == TStartMode::smOpenFile) window->SetStartFile(arguments.front());
    window->show();
    QTimer::singleShot(0, window.get(), &TMainForm::FormShown);
    status = QApplication::exec();
  }
  return status;
}
