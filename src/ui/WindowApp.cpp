#include "ui/WindowApp.h"

#include <QApplication>
#include <QMainWindow>
#include <QThread>
#include <clocale>
#include <exception>

#include "app/App.h"
#include "ui/report/ExceptionReportLauncher.h"

namespace {

// Exceptions must not cross Qt's event loop; they go to the application's handler.
class TFerroluneApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
      TApp::HandleException(e.what());
    } catch (...) {
      TApp::HandleException("Unknown exception");
    }
    return false;
  }
};

}  // namespace

int TWindowApplication::Run(int argc, char** argv) { return RunWindowApplication(argc, argv); }

void TWindowApplication::ShowErrorReport(const std::string& title, const std::string& text) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;  // no window yet: the exception log keeps the error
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
    ShowExceptionReport(QApplication::activeWindow(), message, text);
  } else {
    ShowExceptionReport(QApplication::activeWindow(), title, text);
  }
}

void TEventLoopProgressSink::Progress(std::int64_t, std::int64_t) { QCoreApplication::processEvents(); }

std::unique_ptr<QMainWindow> CreateMainWindow() {
  auto window = std::make_unique<QMainWindow>();
  window->setObjectName("MainForm");
  window->setWindowTitle("Ferrolune");
  window->resize(1024, 700);
  return window;
}

void ConfigureWindowApplication() {
  // Qt adopts the user's locale; numbers in files and SQL keep the C form.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName("Ferrolune");
  QApplication::setApplicationDisplayName("Ferrolune");
}

int RunWindowApplication(int argc, char** argv) {
  TFerroluneApplication app(argc, argv);
  ConfigureWindowApplication();
  int status = 0;
  {
    std::unique_ptr<QMainWindow> window = CreateMainWindow();
    window->show();
    status = QApplication::exec();
  }
  return status;
}
