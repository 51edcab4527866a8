// Renders every window of the application to a PNG file, so that anyone can
// see them without running the program: screenshots <output folder>.
#include <QApplication>
#include <QMainWindow>
#include <QPixmap>
#include <QString>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "ConvertScreens.h"
#include "TargetScreens.h"
#include "ui/WindowApp.h"
#include "ui/wizard/WizardScreenshots.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: screenshots <output folder>\n");
    return 1;
  }
  QApplication app(argc, argv);
  ConfigureWindowApplication();
  const QString folder = QString::fromLocal8Bit(argv[1]);
  std::vector<std::pair<const char*, std::function<std::unique_ptr<QWidget>()>>> windows = {
      {"main-window", [] { return std::unique_ptr<QWidget>(CreateMainWindow()); }},
      {"target-page", [] { return TargetPageScreen(FERROLUNE_EXAMPLES); }},
      {"create-table-form", [] { return CreateTableScreen(false); }},
      {"create-table-sql", [] { return CreateTableScreen(true); }},
      {"sql-message", [] { return SqlMessageScreen(); }},
  };
  for (auto& screen : ConvertScreens()) windows.push_back(std::move(screen));
  int status = 0;
  for (const auto& [name, create] : windows) {
    std::unique_ptr<QWidget> window = create();
    window->show();
    QApplication::processEvents();
    const QString path = folder + "/" + name + ".png";
    if (!window->grab().save(path)) {
      std::fprintf(stderr, "cannot write %s\n", path.toLocal8Bit().constData());
      status = 1;
    }
  }
  // The wizard pages, over the example files.
  for (const auto& [name, create] : WizardScreenshotWindows(FERROLUNE_EXAMPLES_DIR)) {
    std::unique_ptr<QWidget> window = create();
    window->show();
    QApplication::processEvents();
    const QString path = folder + "/" + QString::fromStdString(name) + ".png";
    if (!window->grab().save(path)) {
      std::fprintf(stderr, "cannot write %s\n", path.toLocal8Bit().constData());
      status = 1;
    }
  }
  return status;
}
