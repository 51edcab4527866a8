// One QApplication for every window test; the tests run offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "ui/WindowApp.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  ConfigureWindowApplication();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
