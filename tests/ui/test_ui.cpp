/*
 * Builds the main window under Qt's offscreen platform, so no display is needed, and checks it
 * shows with the title "Ferrolune".
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <cstdlib>

#include "ui/WindowApp.h"

namespace {

TEST(WindowApp, MainWindowIsTitledFerrolune) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  int argc = 1;
  char name[] = "ferrolune";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  std::unique_ptr<QMainWindow> window = CreateMainWindow();
  window->show();
  EXPECT_EQ(window->windowTitle().toStdString(), "Ferrolune");
  EXPECT_TRUE(window->isVisible());
}

}  // namespace
